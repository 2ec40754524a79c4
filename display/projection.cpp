/*
 * Replaces the projection through GL's matrix stack, so each push needs its own popProjection();
 * GL guarantees that stack a depth of only two.
 */
#include "display/projection.h"

#include <GL/gl.h>
#include <GL/glu.h>

void pushOverlay(float left, float right, float bottom, float top) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    // gluOrtho2D multiplies the current matrix, so it has to start from identity.
    glLoadIdentity();
    gluOrtho2D(left, right, bottom, top);
    glMatrixMode(GL_MODELVIEW);
}

void pushPerspective(float fovy, float aspect, float zNear, float zFar) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(fovy, aspect, zNear, zFar);
    glMatrixMode(GL_MODELVIEW);
}

void popProjection() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
