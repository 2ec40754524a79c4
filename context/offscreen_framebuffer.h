// A framebuffer object standing in for a window's back buffer: colour RGBA8 and
// a depth buffer (with stencil when asked), for the headless platforms, where
// nothing is shown and the capture reads the frame back. The GL calls it needs
// beyond OpenGL 1.1 come from the context's own loader.
//
// Leaves to its caller: the GL context (current while any of these run).
#pragma once

#include <GL/gl.h>

class OvOffscreenFramebuffer {
public:
    using Loader = void* (*)(const char* name);
    OvOffscreenFramebuffer() = default;
    OvOffscreenFramebuffer(const OvOffscreenFramebuffer&) = delete;
    OvOffscreenFramebuffer& operator=(const OvOffscreenFramebuffer&) = delete;
    ~OvOffscreenFramebuffer() { abandon(); }

    // Loads the calls and makes the framebuffer, bound, with the viewport set;
    // false when the calls are missing or the framebuffer is incomplete.
    bool create(Loader load, int width, int height, bool stencil);
    // Binds it again (after the context was made current again).
    void bind();
    // Deletes it and binds the default framebuffer; does nothing when none exists.
    void destroy();
    // Forgets it without a GL call, where its context is gone (and its objects
    // with it) or cannot be made current.
    void abandon();

private:
    struct Calls;
    Calls* calls = nullptr;
    GLuint framebuffer = 0;
    GLuint renderbuffers[2] = {0, 0};
};
