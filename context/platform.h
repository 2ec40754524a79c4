// The window-system seam under the context: one implementation over SDL (a real
// window on the desktop) and one headless for tests and capture, a framebuffer
// object as its back buffer (EGL surfaceless on Linux, a hidden SDL window on
// Windows). The context's own logic,
// messages and reports sit above this seam and are the same over both.
#pragma once

#include "context/context.h"

// What a platform window tells the context that owns it.
class IOvWindowEvents {
public:
    virtual ~IOvWindowEvents() = default;
    virtual void onSize(int width, int height) = 0;
    virtual void onActivate(bool active) = 0;
    virtual void onClose() = 0;
    // Escape: the platform queues a close request to the window itself.
    virtual void onEscape() = 0;
    // Another key the demo may use (an OV_KEY_ value).
    virtual void onKey(int) {}
};

// One window with one GL context. Steps fail by returning false; the context
// reports them. destroy() releases everything and may be called at any time.
class IOvPlatformWindow {
public:
    virtual ~IOvPlatformWindow() = default;
    // Validates and remembers a full-screen mode; it takes effect with the window.
    virtual bool enterScreenMode(unsigned width, unsigned height, unsigned bits) = 0;
    virtual void restoreScreenMode() = 0;
    // The pixel format request goes before the window.
    virtual bool setPixelFormat(unsigned colorBits, unsigned depthBits, unsigned stencilBits) = 0;
    // A centred client area of exactly width x height (full screen: the mode).
    virtual bool createWindow(unsigned width, unsigned height, bool fullScreen, IOvWindowEvents* events) = 0;
    virtual bool createGLContext() = 0;
    virtual bool makeCurrent() = 0;
    virtual void swapBuffers() = 0;
    // Seconds the last swap slept to keep to the display's refresh, where the
    // swap itself does not wait for it.
    virtual double getLastPacingWait() { return 0; }
    // How often the display the window is on refreshes, in Hz; it follows the
    // window to another display. 60 where it cannot be told.
    virtual double getRefreshRate() { return 60; }
    virtual void setCaption(const char* caption) = 0;
    virtual OvProc getProcAddress(const char* name) = 0;
    // Asks the window system to queue a close request for this window.
    virtual void requestClose() = 0;
    virtual void destroy() = 0;
};

struct OvPlatformMode {
    unsigned width;
    unsigned height;
    unsigned bitsPerPixel;
};

class IOvPlatform {
public:
    virtual ~IOvPlatform() = default;
    // The primary screen's mode of that index, small and shallow first (by width,
    // then height, then bits); false when there are no more. A pass starts at 0.
    virtual bool getScreenMode(int index, OvPlatformMode& mode) = 0;
    // The mode the desktop is in; by default the screen's first mode.
    virtual bool getDesktopMode(OvPlatformMode& mode) { return getScreenMode(0, mode); }
    // How often the screen refreshes, in Hz; 60 where it cannot be told.
    virtual double getRefreshRate() { return 60; }
    virtual IOvPlatformWindow* createWindow() = 0;
    // Shows the settings dialog only where a desktop exists.
    virtual bool isHeadless() = 0;
    // Whether a window system is named to open windows on. Asked before any
    // toolkit starts, since each says its own failure in its own words.
    virtual bool hasWindowSystem() { return true; }
};

// The platform in use; the SDL desktop unless another was installed.
IOvPlatform* getPlatform();
// Installs a platform (not owned; null restores the SDL desktop). Returns the old one.
IOvPlatform* setPlatform(IOvPlatform* platform);
// The headless platform: any window size, nothing shown (on Linux EGL
// surfaceless Mesa, no X server needed).
IOvPlatform* getHeadlessPlatform();
// Raises the desktop's demo windows and gives them the input focus again; the
// message boxes call it once they close, since a box takes the focus.
void raisePlatformWindows();
