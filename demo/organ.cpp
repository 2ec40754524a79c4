/*
 * Makes six cubes hop in two mirrored rows of three when note attributes arrive. notify throws a
 * cube upward, update lets it fall back to its rest height, and render negates the height of cubes
 * 3 to 5, so they hop downward.
 */
#include <GL/gl.h>

#include <cmath>

#include "demo/effects.h"

DemoOrgan::DemoOrgan(OvEffectType* type, const char* name) : OvDemoEffect(type, name) {
    for (int i = 0; i < 6; ++i) {
        Cube& c = cubes[i];
        c.position[0] = static_cast<float>((i % 3) * 2 - 2);
        c.position[1] = 0.5f;
        c.position[2] = -6.0f;
        for (int k = 0; k < 3; ++k) c.velocity[k] = 0.0f;
        c.acceleration[0] = 0.0f;
        c.acceleration[1] = -60.0f;
        c.acceleration[2] = 0.0f;
    }
}

DemoOrgan::~DemoOrgan() { delete light; }

bool DemoOrgan::init() {
    white = ovEngine()->findMesh("whitecube");
    if (!white) return false;
    green = ovEngine()->findMesh("greencube");
    if (!green) return false;
    return takeLight(light, getName());
}

bool DemoOrgan::notify(int attribute, const char* value) {
    if (attribute != attributeId("note")) return OvDemoEffect::notify(attribute, value);
    long n = parseInteger(value);
    // The score's notes 6 and 7 (its two highest) move no cube.
    if (n >= 0 && n < 6) cubes[n].velocity[1] = 12.0f;
    return true;
}

bool DemoOrgan::update(float dt) {
    for (Cube& c : cubes) {
        for (int k = 0; k < 3; ++k) {
            // The dt * dt term amounts to moving by the already updated velocity: with dt 0.02 and
            // speed 12, y goes from 0.5 to 0.716 and the speed drops to 10.8.
            c.position[k] += dt * c.velocity[k] + dt * dt * c.acceleration[k];
            c.velocity[k] += dt * c.acceleration[k];
        }
        // Only the position is clamped. The downward speed keeps growing at rest, so notify has to
        // assign the velocity, not add to it.
        if (c.position[1] < 0.5f) c.position[1] = 0.5f;
    }
    return OvDemoEffect::update(dt);
}

bool DemoOrgan::render(IOvCanvas*) {
    light->enable();
    pushPerspective(60);
    glPushMatrix();
    glRotatef(3 * std::sin(getAge()), 0, 1, 0);
    for (int i = 0; i < 6; ++i) {
        const Cube& c = cubes[i];
        glPushMatrix();
        glTranslatef(c.position[0], (i < 3 ? 1.0f : -1.0f) * c.position[1], c.position[2]);
        (i < 3 ? white : green)->render();
        glPopMatrix();
    }
    glPopMatrix();
    popProjection();
    light->disable();
    return true;
}
