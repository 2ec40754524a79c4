// The output window and its OpenGL rendering context. One exists while a display
// is open; the display creates it with createContext and destroys it at close.
// Window events become messages to the owner (resize, activation) and a posted
// OV_MSG_QUIT to all (close button, Escape).
#pragma once

#include "../core/list.h"

// A screen mode, and also an item of a mode list.
struct OvDisplayMode : OvListItem<OvDisplayMode> {
    unsigned width = 0;
    unsigned height = 0;
    unsigned bitsPerPixel = 0;
    // True: a window whose client area is width x height. False: full screen in
    // exactly this mode.
    bool windowed = false;

    OvDisplayMode() = default;
    OvDisplayMode(const OvDisplayMode& o) : OvListItem<OvDisplayMode>() { copyMode(o); }
    OvDisplayMode& operator=(const OvDisplayMode& o) {
        copyMode(o);
        return *this;
    }
    // Copies the four mode fields, never the list links.
    void copyMode(const OvDisplayMode& o) {
        width = o.width;
        height = o.height;
        bitsPerPixel = o.bitsPerPixel;
        windowed = o.windowed;
    }
};

// A complete display request.
struct OvDisplaySettings : OvDisplayMode {
    unsigned depthBits = 0;
    unsigned stencilBits = 0;
    unsigned reserved = 0;

    OvDisplaySettings() = default;
    OvDisplaySettings(const OvDisplaySettings& o) : OvDisplayMode(o) { copyExtra(o); }
    OvDisplaySettings& operator=(const OvDisplaySettings& o) {
        copyMode(o);
        copyExtra(o);
        return *this;
    }
    void clear() { *this = OvDisplaySettings(); }

private:
    void copyExtra(const OvDisplaySettings& o) {
        depthBits = o.depthBits;
        stencilBits = o.stencilBits;
        reserved = o.reserved;
    }
};

// A request for a window of that size: 32-bit colour, a 16-bit depth buffer.
inline OvDisplaySettings windowedSettings(unsigned width, unsigned height) {
    OvDisplaySettings s;
    s.width = width;
    s.height = height;
    s.bitsPerPixel = 32;
    s.windowed = true;
    s.depthBits = 16;
    return s;
}

using OvProc = void (*)();

class IOvContext {
public:
    virtual ~IOvContext() = default;
    // Makes the context current; a failure is reported and posts OV_MSG_QUIT.
    virtual void makeCurrent() = 0;
    // glFinish, one GL error check (reported, posts OV_MSG_QUIT), then the buffer
    // swap in every case.
    virtual void endFrame() = 0;
    // Seconds the last endFrame() slept after the swap to keep to the display's
    // refresh (0 where the swap itself waits for the refresh).
    virtual double getPacingWait() = 0;
    // How often the display showing the window refreshes, in Hz (60 where it
    // cannot be told); it changes when the window moves to another display.
    virtual double getRefreshRate() = 0;
    // Whole names, letter case ignored.
    virtual bool isExtensionSupported(const char* name) = 0;
    // Null when the context has no entry point of that name.
    virtual OvProc getProcAddress(const char* name) = 0;
    // The title last set, without the product suffix.
    virtual const char* getTitle() = 0;
    // The caption becomes "<title> - Olvaren", or "Olvaren" for an empty title.
    virtual void setTitle(const char* title) = 0;
    // The client size: the requested size until the first size event.
    virtual int getWidth() = 0;
    virtual int getHeight() = 0;
    virtual const OvDisplaySettings* getMode() = 0;
};

// Creates the window and context (object id OV_ID_CONTEXT); null after one
// "Context" report when a step fails. Window events go to ownerId.
IOvContext* createContext(const OvDisplaySettings& settings, int ownerId);
