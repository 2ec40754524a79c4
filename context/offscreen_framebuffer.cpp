// OvOffscreenFramebuffer: the framebuffer object of the headless platforms.
#include "context/offscreen_framebuffer.h"

#include <GL/glext.h>

// Builds a framebuffer from two renderbuffers, using GL entry points looked up by name at run
// time. The table of those pointers also marks whether there is anything to work on: create()
// allocates it, while bind() and destroy() do nothing when it is null. destroy() makes its GL
// calls first and then goes through abandon(), which zeroes the ids and frees the table.
struct OvOffscreenFramebuffer::Calls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;

    template <class T> static void get(Loader load, T& call, const char* name) {
        // A name the loader cannot find stays null here; load() tests the pointers together once
        // all are fetched.
        call = reinterpret_cast<T>(load(name));
    }
    bool load(Loader load) {
        get(load, genFramebuffers, "glGenFramebuffers");
        get(load, deleteFramebuffers, "glDeleteFramebuffers");
        get(load, bindFramebuffer, "glBindFramebuffer");
        get(load, genRenderbuffers, "glGenRenderbuffers");
        get(load, deleteRenderbuffers, "glDeleteRenderbuffers");
        get(load, bindRenderbuffer, "glBindRenderbuffer");
        get(load, renderbufferStorage, "glRenderbufferStorage");
        get(load, framebufferRenderbuffer, "glFramebufferRenderbuffer");
        get(load, checkFramebufferStatus, "glCheckFramebufferStatus");
        return genFramebuffers && deleteFramebuffers && bindFramebuffer && genRenderbuffers && deleteRenderbuffers &&
               bindRenderbuffer && renderbufferStorage && framebufferRenderbuffer && checkFramebufferStatus;
    }
};

bool OvOffscreenFramebuffer::create(Loader load, int width, int height, bool stencil) {
    // A repeated create() replaces the earlier framebuffer, whose ids are deleted through the old
    // table before a new one is loaded.
    destroy();
    calls = new Calls();
    if (!calls->load(load)) {
        delete calls;
        calls = nullptr;
        return false;
    }
    calls->genFramebuffers(1, &framebuffer);
    calls->bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    calls->genRenderbuffers(2, renderbuffers);
    calls->bindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
    calls->renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    calls->framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
    calls->bindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
    // Format and attachment point must change together: with stencil, one packed image serves both
    // depth and stencil; without it, the image is depth alone.
    calls->renderbufferStorage(GL_RENDERBUFFER, stencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24, width, height);
    calls->framebufferRenderbuffer(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                   GL_RENDERBUFFER, renderbuffers[1]);
    bool complete = calls->checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glViewport(0, 0, width, height);
    // Creating the framebuffer must leave no error behind for the frame's check.
    while (glGetError() != GL_NO_ERROR) {
    }
    // An incomplete framebuffer stays allocated and bound after false, so destroy() still has to
    // release it.
    return complete;
}

void OvOffscreenFramebuffer::bind() {
    if (calls) calls->bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void OvOffscreenFramebuffer::destroy() {
    if (!calls) return;
    calls->bindFramebuffer(GL_FRAMEBUFFER, 0);
    if (framebuffer) calls->deleteFramebuffers(1, &framebuffer);
    // Deletion must come before abandon(), which clears the ids and the table these calls go
    // through.
    calls->deleteRenderbuffers(2, renderbuffers);
    abandon();
}

void OvOffscreenFramebuffer::abandon() {
    framebuffer = 0;
    renderbuffers[0] = renderbuffers[1] = 0;
    delete calls;
    calls = nullptr;
}
