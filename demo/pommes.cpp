/*
 * Swings a mesh about a random axis and flashes one of four materials when a light attribute
 * arrives. notify records the flash's start and picks a new axis, update fades the material back
 * to the base colour that init copied, and render times the swing from the last flash.
 */
#include <GL/gl.h>

#include <cmath>

#include "demo/effects.h"

DemoPommes::DemoPommes(OvEffectType* type, const char* name) : OvDemoEffect(type, name) { drawAxis(); }

DemoPommes::~DemoPommes() { delete light; }

void DemoPommes::drawAxis() {
    axis[2] = randomUnit();
    axis[1] = randomUnit();
    axis[0] = randomUnit();
    float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    if (length > 0) {
        for (float& a : axis) a /= length;
    } else {
        // All three draws were 0, so z stands in to give the rotation a direction.
        axis[2] = 1;
    }
}

bool DemoPommes::init() {
    IOvEngine* engine = ovEngine();
    mesh = engine->findMesh("pommes");
    if (!mesh) return false;
    OvString name(20u);
    for (unsigned i = 0; i < 4; ++i) {
        name.formatInto("pommes%u", i);
        materials[i] = engine->findMaterial(name.getText());
        if (!materials[i]) return false;
    }
    IOvMaterial* bas = engine->findMaterial("pommesbas");
    if (!bas) return false;
    for (int i = 0; i < 4; ++i) base[i] = bas->getDiffuse()[i];
    return takeLight(light, getName());
}

bool DemoPommes::notify(int attribute, const char* value) {
    if (attribute == attributeId("light")) {
        long n = parseInteger(value);
        // Only the four flash materials exist; other values change nothing.
        if (n >= 0 && n < 4) {
            flashStart[n] = getAge();
            flashing[n] = true;
            // This restarts the swing at sin(0) = 0, so the new axis takes over at an angle where
            // it has no effect.
            lastFlash = getAge();
            drawAxis();
        }
    }
    return OvDemoEffect::notify(attribute, value);
}

bool DemoPommes::update(float seconds) {
    if (!OvDemoEffect::update(seconds)) return false;
    for (int i = 0; i < 4; ++i) {
        if (!flashing[i]) continue;
        float t = getAge() - flashStart[i];
        if (t > 1) {
            flashing[i] = false;
            // The last blended frame falls short of the base colour, so it is set exactly once the
            // second is over.
            materials[i]->setDiffuse(base);
        } else {
            // The weights sum to 1: a flash starts at (1, 1, 0.6, 1), and at t = 0.5 it is three
            // quarters flash, one quarter base.
            float u = 1 - t * t, t2 = t * t;
            const float colour[4] = {u + t2 * base[0], u + t2 * base[1], 0.6f * u + t2 * base[2], u + t2 * base[3]};
            materials[i]->setDiffuse(colour);
        }
    }
    return true;
}

bool DemoPommes::render(IOvCanvas*) {
    light->enable();
    pushPerspective(90);
    glPushMatrix();
    glTranslatef(0, 0, -23);
    glRotatef(15 * std::sin(4 * (getAge() - lastFlash)), axis[0], axis[1], axis[2]);
    mesh->render();
    popProjection();
    glPopMatrix();
    light->disable();
    return true;
}
