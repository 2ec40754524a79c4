// The headless platform where no surfaceless GL exists (Windows): an SDL window
// that is never shown, whose GL context draws into a framebuffer object standing
// in for the window's back buffer. A "window" of any size; its screen modes are
// the usual desktop sizes so that mode lists and full-screen requests behave as
// on a desktop.
#include <SDL.h>

#include <GL/gl.h>

#include "context/desktop.h"
#include "context/headless_modes.h"
#include "context/offscreen_framebuffer.h"
#include "context/platform.h"

namespace {
void* loadCall(const char* name) { return SDL_GL_GetProcAddress(name); }

bool initVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    prepareDesktop();
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

class HiddenWindow : public IOvPlatformWindow {
public:
    ~HiddenWindow() override { destroy(); }

    bool enterScreenMode(unsigned, unsigned, unsigned) override { return true; }
    void restoreScreenMode() override {}

    bool setPixelFormat(unsigned, unsigned, unsigned stencil) override {
        stencilBits = stencil;
        return true;
    }

    bool createWindow(unsigned w, unsigned h, bool, IOvWindowEvents*) override {
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        if (width <= 0 || height <= 0 || !initVideo()) return false;
        // The window's own buffers are never drawn: the smallest will do.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        return window != nullptr;
    }

    bool createGLContext() override {
        if (!window) return false;
        context = SDL_GL_CreateContext(window);
        if (!context) return false;
        if (SDL_GL_MakeCurrent(window, context) != 0) return false;
        return framebuffer.create(loadCall, width, height, stencilBits != 0);
    }

    bool makeCurrent() override {
        if (!context || SDL_GL_MakeCurrent(window, context) != 0) return false;
        framebuffer.bind();
        return true;
    }

    // The frame stays in the framebuffer, where the capture reads it.
    void swapBuffers() override { glFlush(); }
    void setCaption(const char*) override {}
    OvProc getProcAddress(const char* name) override { return reinterpret_cast<OvProc>(SDL_GL_GetProcAddress(name)); }
    void requestClose() override {}

    void destroy() override {
        if (context) {
            if (SDL_GL_MakeCurrent(window, context) == 0) framebuffer.destroy();
            framebuffer.abandon();
            SDL_GL_MakeCurrent(window, nullptr);
            SDL_GL_DeleteContext(context);
            context = nullptr;
        }
        if (window) {
            SDL_DestroyWindow(window);
            window = nullptr;
        }
    }

private:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    OvOffscreenFramebuffer framebuffer;
    int width = 0;
    int height = 0;
    unsigned stencilBits = 0;
};

class HiddenPlatform : public IOvPlatform {
public:
    bool getScreenMode(int index, OvPlatformMode& mode) override { return headlessScreenMode(index, mode); }
    IOvPlatformWindow* createWindow() override { return new HiddenWindow(); }
    bool isHeadless() override { return true; }
};
}  // namespace

IOvPlatform* getHeadlessPlatform() {
    static HiddenPlatform platform;
    return &platform;
}
