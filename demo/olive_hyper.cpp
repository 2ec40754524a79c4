/*
 * Spins named meshes, each effect under its own light: DemoOlive turns one about a changeable
 * axis, DemoHyper turns letters standing in two rows. Both find their meshes in init, which has to
 * succeed before render, and delete only the light, not the meshes.
 */
#include <GL/gl.h>

#include <cmath>

#include "demo/effects.h"

namespace {
void normalise(float* v) {
    float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector stays as it is, which avoids dividing by zero.
    if (l > 0) {
        for (int i = 0; i < 3; ++i) v[i] /= l;
    }
}
}  // namespace

DemoOlive::DemoOlive(OvEffectType* type, const char* name) : OvDemoEffect(type, name) {
    axis[0] = axis[1] = axis[2] = 1;
    normalise(axis);
}

DemoOlive::~DemoOlive() { delete light; }

bool DemoOlive::init() {
    IOvEngine* engine = ovEngine();
    mesh = engine->findMesh("olive");
    if (!mesh) return false;
    IOvMaterial* material = engine->findMaterial("olive");
    if (!material) return false;
    material->setShadeModel(GL_SMOOTH);
    return takeLight(light, getName());
}

bool DemoOlive::notify(int attribute, const char* value) {
    if (attribute == attributeId("speed")) {
        speed = randomUnit() * 300 + 200;
    } else if (attribute == attributeId("direction")) {
        // Separate variables fix the order of the draws, so the same random sequence gives the
        // same axis.
        float d1 = randomUnit(), d2 = randomUnit(), d3 = randomUnit();
        axis[0] = d3 - 0.5f;
        axis[1] = d2 - 0.5f;
        axis[2] = d1 - 0.5f;
        normalise(axis);
    }
    return OvDemoEffect::notify(attribute, value);
}

bool DemoOlive::render(IOvCanvas*) {
    light->enable();
    glPushMatrix();
    glTranslatef(0, 0, -12);
    // The angle comes from the whole age, so a new speed also jumps the pose: at age 10, going
    // from 200 to 300 moves it from 2000 to 3000 degrees.
    glRotatef(getAge() * speed, axis[0], axis[1], axis[2]);
    mesh->render();
    glPopMatrix();
    light->disable();
    return true;
}

DemoHyper::DemoHyper(OvEffectType* type, const char* name) : OvDemoEffect(type, name) {
    for (float& a : angles) a = randomUnit() * 360;
}

DemoHyper::~DemoHyper() { delete light; }

bool DemoHyper::init() {
    IOvEngine* engine = ovEngine();
    OvString name(20u);
    for (unsigned i = 0; i < kLetters; ++i) {
        name.formatInto("font%u", i);
        letters[i] = engine->findMesh(name.getText());
        if (!letters[i]) return false;
    }
    return takeLight(light, getName());
}

bool DemoHyper::notify(int attribute, const char*) {
    if (attribute == attributeId("stop")) stopping = true;
    return true;
}

bool DemoHyper::update(float dt) {
    for (float& a : angles) {
        if (!stopping) {
            a = std::fmod(a + 100 * dt, 360.0f);
        } else if (a != 0) {
            a += 100 * dt;
            // Each letter finishes its turn and then rests at exactly 0, where the test above
            // skips it: 359 with dt 0.02 gives 361, hence 0.
            if (a > 360) a = 0;
        }
    }
    return OvDemoEffect::update(dt);
}

bool DemoHyper::render(IOvCanvas*) {
    light->enable();
    pushPerspective(60);
    for (int i = 0; i < kLetters; ++i) {
        glPushMatrix();
        // Letters 0 to 4 stand at x = -8 to 8 in the upper row; the lower row starts at -6 with
        // letter 5.
        if (i < 5) glTranslatef(static_cast<float>(4 * i - 8), 3, -15);
        else glTranslatef(static_cast<float>(4 * (i - 5) - 6), -3, -15);
        glRotatef(angles[i], 0, 1, 0);
        letters[i]->render();
        glPopMatrix();
    }
    popProjection();
    light->disable();
    return true;
}
