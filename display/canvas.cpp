/*
 * Points GL drawing at the whole window, at a corner as large as a texture, or at a corner of a
 * given size. The two corner targets switch the scissor test on, and the window's begin() switches
 * it off again.
 */
#include "display/display_local.h"

void OvContextCanvas::begin() {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, getWidth(), getHeight());
}

void OvContextCanvas::end() {
    if (context) context->endFrame();
}

int OvContextCanvas::getWidth() { return context ? context->getWidth() : 0; }
int OvContextCanvas::getHeight() { return context ? context->getHeight() : 0; }

void OvTextureCanvas::begin() {
    GLsizei w = getWidth(), h = getHeight();
    // glClear ignores the viewport, so only the scissor keeps a clear inside the corner.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, w, h);
    glViewport(0, 0, w, h);
}

void OvTextureCanvas::end() {
    texture->bind();
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, getWidth(), getHeight());
}

int OvTextureCanvas::getWidth() { return static_cast<int>(texture->getWidth()); }
int OvTextureCanvas::getHeight() { return static_cast<int>(texture->getHeight()); }

void OvVirtualCanvas::begin() {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, width, height);
    glViewport(0, 0, width, height);
}
