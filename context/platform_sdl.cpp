// The desktop platform: one SDL window with an OpenGL compatibility context.
// Window events reach the owning window through the message loop's event hook.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "context/desktop.h"
#include "context/frame_pacer.h"
#include "context/platform.h"
#include "context/screen_modes.h"
#include "core/loop.h"
#include "core/server.h"

namespace {
// The refresh rate of that display's current mode, in Hz; 60 where it cannot be told.
double refreshRateOf(int display) {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
}

class SdlWindow;
std::vector<SdlWindow*> gWindows;  // the live windows, not owned

class SdlWindow : public IOvPlatformWindow {
public:
    SdlWindow() { gWindows.push_back(this); }
    ~SdlWindow() override {
        destroy();
        gWindows.erase(std::find(gWindows.begin(), gWindows.end(), this));
    }

    void raise() {
        if (!window) return;
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
        SDL_SetWindowInputFocus(window);
    }

    bool enterScreenMode(unsigned width, unsigned height, unsigned bits) override {
        if (!initVideo()) return false;
        // Only a mode the screen really lists: exact size and colour bits.
        int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
            if (static_cast<unsigned>(mode.w) == width && static_cast<unsigned>(mode.h) == height &&
                SDL_BYTESPERPIXEL(mode.format) * 8u == bits) {
                screenMode = mode;
                return true;
            }
        }
        return false;
    }

    void restoreScreenMode() override {
        // Leaving full screen gives the desktop its own mode back.
        if (window) SDL_SetWindowFullscreen(window, 0);
    }

    bool setPixelFormat(unsigned colorBits, unsigned depthBits, unsigned stencilBits) override {
        if (!initVideo()) return false;
        int channel = colorBits >= 24 ? 8 : colorBits >= 15 ? 5 : 0;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, colorBits == 16 ? 6 : channel);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, static_cast<int>(depthBits));
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, static_cast<int>(stencilBits));
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        return true;
    }

    bool createWindow(unsigned width, unsigned height, bool fullScreen, IOvWindowEvents* sink) override {
        events = sink;
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | (fullScreen ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_RESIZABLE);
        window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(width),
                                  static_cast<int>(height), flags);
        if (!window) return false;
        if (fullScreen) {
            if (SDL_SetWindowDisplayMode(window, &screenMode) != 0 ||
                SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
                return false;
            }
            SDL_ShowCursor(SDL_DISABLE);
        } else {
            SDL_SetWindowMinimumSize(window, 320, 240);
        }
        setIcon();
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
        // Neither the screen saver nor monitor power saving while the demo runs.
        SDL_DisableScreenSaver();
        addEventHook(onEvent, this);
        hooked = true;
        return true;
    }

    bool createGLContext() override {
        context = SDL_GL_CreateContext(window);
        // Frames wait for the display's refresh where the driver can (adaptive
        // first: a late frame is shown at once rather than a whole refresh later).
        // Where swaps still do not wait, the pacer keeps to the display's rate.
        if (context && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
        followDisplay();
        return context != nullptr;
    }

    bool makeCurrent() override { return context && SDL_GL_MakeCurrent(window, context) == 0; }

    void swapBuffers() override {
        if (!window) return;
        SDL_GL_SwapWindow(window);
        pacer.frameShown();
    }

    double getLastPacingWait() override { return pacer.lastWait(); }
    double getRefreshRate() override { return refreshHz; }

    // The window's display may have changed (it was moved, or the screens were
    // rearranged): the pacer keeps to that display's refresh.
    void followDisplay() {
        if (!window) return;
        refreshHz = refreshRateOf(SDL_GetWindowDisplayIndex(window));
        pacer.setRefresh(refreshHz);
    }

    void setCaption(const char* caption) override {
        if (window) SDL_SetWindowTitle(window, caption);
    }

    OvProc getProcAddress(const char* name) override {
        return reinterpret_cast<OvProc>(SDL_GL_GetProcAddress(name));
    }

    void requestClose() override {
        if (!window) return;
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        event.window.windowID = SDL_GetWindowID(window);
        SDL_PushEvent(&event);
    }

    void destroy() override {
        if (hooked) removeEventHook(onEvent, this);
        hooked = false;
        if (context) {
            SDL_GL_MakeCurrent(window, nullptr);
            SDL_GL_DeleteContext(context);
            context = nullptr;
        }
        if (window) {
            SDL_DestroyWindow(window);
            window = nullptr;
            SDL_EnableScreenSaver();
        }
        events = nullptr;
    }

    static bool initVideo() {
        if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
        // Closing the window is one close request, not also a quit event.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // A full-screen demo stays on screen when a box takes the focus for a
        // moment; minimised it would stay hidden for the whole run.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        prepareDesktop();
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }

private:
    void setIcon();

    static void onEvent(const SDL_Event& event, void* user) {
        SdlWindow* self = static_cast<SdlWindow*>(user);
        if (!self->window || !self->events) return;
        Uint32 id = SDL_GetWindowID(self->window);
        if (event.type == SDL_QUIT) {
            // Ctrl-C and the session's quit arrive here; they close like the button.
            self->events->onClose();
        } else if (event.type == SDL_WINDOWEVENT && event.window.windowID == id) {
            switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: self->events->onSize(event.window.data1, event.window.data2); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: self->events->onActivate(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: self->events->onActivate(false); break;
            case SDL_WINDOWEVENT_CLOSE: self->events->onClose(); break;
            case SDL_WINDOWEVENT_MOVED:
            case SDL_WINDOWEVENT_DISPLAY_CHANGED: self->followDisplay(); break;
            default: break;
            }
        } else if (event.type == SDL_KEYDOWN && event.key.windowID == id && event.key.keysym.sym == SDLK_ESCAPE) {
            self->events->onEscape();
        } else if (event.type == SDL_KEYDOWN && event.key.windowID == id && !event.key.repeat) {
            switch (event.key.keysym.sym) {
            case SDLK_SPACE: self->events->onKey(OV_KEY_SPACE); break;
            case SDLK_LEFT: self->events->onKey(OV_KEY_LEFT); break;
            case SDLK_RIGHT: self->events->onKey(OV_KEY_RIGHT); break;
            case SDLK_HOME: self->events->onKey(OV_KEY_HOME); break;
            case SDLK_F1: self->events->onKey(OV_KEY_F1); break;
            case SDLK_PAGEUP: self->events->onKey(OV_KEY_PAGE_UP); break;
            case SDLK_PAGEDOWN: self->events->onKey(OV_KEY_PAGE_DOWN); break;
            case SDLK_COMMA: self->events->onKey(OV_KEY_COMMA); break;
            case SDLK_PERIOD: self->events->onKey(OV_KEY_PERIOD); break;
            case SDLK_LEFTBRACKET: self->events->onKey(OV_KEY_LEFT_BRACKET); break;
            case SDLK_RIGHTBRACKET: self->events->onKey(OV_KEY_RIGHT_BRACKET); break;
            case SDLK_BACKSPACE: self->events->onKey(OV_KEY_BACKSPACE); break;
            default: break;
            }
        }
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    OvFramePacer pacer;
    double refreshHz = 60;  // of the display the window is on
    SDL_DisplayMode screenMode{};
    IOvWindowEvents* events = nullptr;
    bool hooked = false;
};

class SdlPlatform : public IOvPlatform {
public:
    bool getScreenMode(int index, OvPlatformMode& mode) override {
        return SdlWindow::initVideo() && readScreenMode(index, mode);
    }
    bool getDesktopMode(OvPlatformMode& mode) override {
        if (!SdlWindow::initVideo()) return false;
        SDL_DisplayMode found;
        if (SDL_GetDesktopDisplayMode(0, &found) != 0) return false;
        mode = {static_cast<unsigned>(found.w), static_cast<unsigned>(found.h), SDL_BYTESPERPIXEL(found.format) * 8u};
        return true;
    }
    double getRefreshRate() override {
        return SdlWindow::initVideo() ? refreshRateOf(0) : 60;
    }
    IOvPlatformWindow* createWindow() override { return new SdlWindow(); }
    bool isHeadless() override { return false; }
    bool hasWindowSystem() override { return hasDesktop(); }
};

SdlPlatform gDesktop;
IOvPlatform* gPlatform = &gDesktop;
}  // namespace

#include "resources/icon.h"

void SdlWindow::setIcon() {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(iconPixels()), kIconSize,
                                                           kIconSize, 32, kIconSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

IOvPlatform* getPlatform() { return gPlatform; }

void raisePlatformWindows() {
    for (SdlWindow* window : gWindows) window->raise();
}

IOvPlatform* setPlatform(IOvPlatform* platform) {
    IOvPlatform* old = gPlatform;
    gPlatform = platform ? platform : &gDesktop;
    return old;
}
