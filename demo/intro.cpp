/*
 * Draws a rotating tesseract as 32 lines, with a one-second shake started by the vibrate
 * attribute. Each frame, transformed rotates the 16 stored corners in four dimensions, render
 * projects them to three, and its helpers join them into edges. The edge lists rely on the
 * constructor's corner numbering, so the two must change together.
 */
#include <GL/gl.h>

#include <cmath>

#include "demo/effects.h"

namespace {
// Turns (p, w) by c, s: p' = c p + s w, w' = -s p + c w.
void turn(float* v, int p, float c, float s) {
    float a = v[p], w = v[3];
    v[p] = c * a + s * w;
    v[3] = -s * a + c * w;
}
}  // namespace

DemoIntro::DemoIntro(OvEffectType* type, const char* name) : OvDemoEffect(type, name), vertices(new float[16][4]) {
    for (int i = 0; i < 16; ++i) {
        // Neighbours in this table share a side, so a line loop over the four traces the square
        // without crossing it.
        static const float xy[4][2] = {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
        vertices[i][0] = xy[i % 4][0];
        vertices[i][1] = xy[i % 4][1];
        vertices[i][2] = (i % 8) < 4 ? 1.0f : -1.0f;
        vertices[i][3] = i < 8 ? 1.0f : -1.0f;
    }
}

DemoIntro::~DemoIntro() { delete[] vertices; }

bool DemoIntro::notify(int attribute, const char* value) {
    if (attribute == attributeId("vibrate")) {
        vibrateStart = getAge();
        vibrating = true;
    }
    return OvDemoEffect::notify(attribute, value);
}

void DemoIntro::transformed(int i, float out[4]) const {
    // M = Ryw * Rzw * Rxw applied to v: first xw, then zw, then yw.
    float a = 1.5f * getAge();
    float c = std::cos(a), s = std::sin(a);
    for (int k = 0; k < 4; ++k) out[k] = vertices[i][k];
    turn(out, 0, c, s);
    turn(out, 2, c, s);
    turn(out, 1, c, s);
}

bool DemoIntro::shake(float out[2]) const {
    if (!vibrating) return false;
    float t = getAge() - vibrateStart;
    // The offset circles about 16 times a second, its radius shrinking from 0.1 to 0 at t = 1.
    // Beyond that it would grow again, so render ends the shake there.
    out[0] = (1 - t) * std::sin(100 * t) * 0.1f;
    out[1] = (1 - t) * std::cos(100 * t) * 0.1f;
    return true;
}

bool DemoIntro::render(IOvCanvas* canvas) {
    glPushMatrix();
    glTranslatef(0, 0, -2);
    float offset[2];
    if (shake(offset)) {
        glTranslatef(offset[0], offset[1], 0);
        if (getAge() - vibrateStart > 1) vibrating = false;
    }
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    glLineWidth(static_cast<float>(canvas->getWidth()) * 0.006666667f);
    glColor3ub(128, 130, 208);
    float projected[16][3];
    for (int i = 0; i < 16; ++i) {
        float v[4];
        transformed(i, v);
        // Rotation keeps each corner's length at 2, so w stays within -2 to 2 and the divisor
        // within 1 to 5, never zero.
        float k = 1.0f / (v[3] + 3.0f);
        projected[i][0] = v[0] * k;
        projected[i][1] = v[1] * k;
        projected[i][2] = v[2] * k;
    }
    auto loop = [&](int first) {
        glBegin(GL_LINE_LOOP);
        for (int i = first; i < first + 4; ++i) glVertex3fv(projected[i]);
        glEnd();
    };
    auto pairs = [&](int first, int count, int step) {
        glBegin(GL_LINES);
        for (int i = first; i < first + count; ++i) {
            glVertex3fv(projected[i]);
            glVertex3fv(projected[i + step]);
        }
        glEnd();
    };
    loop(0);
    loop(4);
    pairs(0, 4, 4);
    loop(8);
    loop(12);
    pairs(8, 4, 4);
    // Index + 8 is the same corner with w negated, so these eight edges join the two cubes drawn
    // above.
    pairs(0, 8, 8);
    glPopAttrib();
    glPopMatrix();
    return true;
}
