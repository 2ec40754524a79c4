// The headless platform: a real Mesa GL context without any window system (EGL's
// surfaceless platform) with a framebuffer object standing in for the window's
// back buffer. A "window" of any size; its screen modes are the usual desktop
// sizes so that mode lists and full-screen requests behave as on a desktop.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include "context/headless_modes.h"
#include "context/offscreen_framebuffer.h"
#include "context/platform.h"

namespace {
void* loadCall(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

// The EGL display is opened once per process and kept; contexts come and go.
EGLDisplay surfacelessDisplay() {
    static EGLDisplay display = EGL_NO_DISPLAY;
    static bool tried = false;
    if (!tried) {
        tried = true;
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay candidate = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            EGLint major = 0, minor = 0;
            if (candidate != EGL_NO_DISPLAY && eglInitialize(candidate, &major, &minor)) display = candidate;
        }
    }
    return display;
}

class HeadlessWindow : public IOvPlatformWindow {
public:
    ~HeadlessWindow() override { destroy(); }

    bool enterScreenMode(unsigned, unsigned, unsigned) override { return true; }
    void restoreScreenMode() override {}

    bool setPixelFormat(unsigned, unsigned depth, unsigned stencil) override {
        depthBits = depth;
        stencilBits = stencil;
        return true;
    }

    bool createWindow(unsigned w, unsigned h, bool, IOvWindowEvents*) override {
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return surfacelessDisplay() != EGL_NO_DISPLAY && width > 0 && height > 0;
    }

    bool createGLContext() override {
        EGLDisplay display = surfacelessDisplay();
        if (!eglBindAPI(EGL_OPENGL_API)) return false;
        const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                     EGL_NONE};
        context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (context == EGL_NO_CONTEXT) return false;
        if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) return false;
        return framebuffer.create(loadCall, width, height, stencilBits != 0);
    }

    bool makeCurrent() override {
        if (context == EGL_NO_CONTEXT) return false;
        if (!eglMakeCurrent(surfacelessDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, context)) return false;
        framebuffer.bind();
        return true;
    }

    // The frame stays in the framebuffer, where the capture reads it.
    void swapBuffers() override { glFlush(); }
    void setCaption(const char*) override {}
    OvProc getProcAddress(const char* name) override { return reinterpret_cast<OvProc>(eglGetProcAddress(name)); }
    void requestClose() override {}

    void destroy() override {
        if (context == EGL_NO_CONTEXT) return;
        EGLDisplay display = surfacelessDisplay();
        if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) framebuffer.destroy();
        framebuffer.abandon();
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
        context = EGL_NO_CONTEXT;
    }

private:
    EGLContext context = EGL_NO_CONTEXT;
    OvOffscreenFramebuffer framebuffer;
    int width = 0;
    int height = 0;
    unsigned depthBits = 0;
    unsigned stencilBits = 0;
};

class HeadlessPlatform : public IOvPlatform {
public:
    bool getScreenMode(int index, OvPlatformMode& mode) override { return headlessScreenMode(index, mode); }
    IOvPlatformWindow* createWindow() override { return new HeadlessWindow(); }
    bool isHeadless() override { return true; }
};
}  // namespace

IOvPlatform* getHeadlessPlatform() {
    static HeadlessPlatform platform;
    return &platform;
}
