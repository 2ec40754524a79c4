/*
 * Draws a quad centred on (x, y) with whatever texture is bound; a negative dv turns the image
 * upside down.
 */
#include "demo/quad.h"

#include <GL/gl.h>

void OvQuad::draw() const {
    const float colour[4] = {red, green, blue, alpha};
    glColor4fv(colour);
    float w = width * 0.5f, h = height * 0.5f;
    glBegin(GL_QUADS);
    glTexCoord2f(u, v);
    glVertex2f(x - w, y - h);
    glTexCoord2f(u + du, v);
    glVertex2f(x + w, y - h);
    glTexCoord2f(u + du, v + dv);
    glVertex2f(x + w, y + h);
    glTexCoord2f(u, v + dv);
    glVertex2f(x - w, y + h);
    glEnd();
}
