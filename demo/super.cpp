#include <GL/gl.h>

#include "demo/effects.h"

bool DemoSuper::notify(int attribute, const char* value) {
    if (attribute != attributeId("color")) return OvDemoEffect::notify(attribute, value);
    for (int i = 0; i < 3; ++i) previous[i] = target[i];
    unsigned v = static_cast<unsigned>(parseInteger(value));
    const float scale = 0.003921569f;
    target[0] = static_cast<float>(v >> 16) * scale;
    target[1] = static_cast<float>((v >> 8) & 0xFF) * scale;
    target[2] = static_cast<float>(v & 0xFF) * scale;
    changeTime = getAge();
    return true;
}

bool DemoSuper::update(float seconds) {
    if (!OvDemoEffect::update(seconds)) return false;
    float t = getAge() - changeTime;
    if (t < 0.5f) {
        float f = 2 * t;
        for (int i = 0; i < 3; ++i) current[i] = (1 - f) * previous[i] + f * target[i];
    } else {
        for (int i = 0; i < 3; ++i) current[i] = target[i];
    }
    return true;
}

bool DemoSuper::render(IOvCanvas*) {
    glClearColor(current[0], current[1], current[2], 0);
    // The depth buffer is cleared only for a frame that uses it: writing it is
    // as costly as clearing the picture on a software renderer.
    glClear(ovDisplay()->layersUseDepth() ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    return true;
}
