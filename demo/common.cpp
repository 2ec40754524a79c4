/*
 * Replaces an effect's light, keeping the old one only if createLight returned that same object.
 */
#include "demo/effects.h"

bool takeLight(IOvLight*& light, const char* effectName) {
    IOvLight* made = ovEngine()->createLight(effectName);
    if (made != light) delete light;
    light = made;
    return light != nullptr;
}

void pushPerspective(float fovy) { pushPerspective(fovy, ovAspect(), 1, 1000); }
