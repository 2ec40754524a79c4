#include <GL/gl.h>
#include <GL/glu.h>

#include "demo/effects.h"
#include "system/system.h"

IOvDisplay* demoDisplay() { return getSystem() ? getSystem()->getDisplay() : nullptr; }
IOvEngine* demoEngine() { return getSystem() ? getSystem()->getEngine() : nullptr; }

float demoAspect() {
    IOvContext* context = demoDisplay()->getContext();
    return static_cast<float>(static_cast<unsigned>(context->getWidth())) /
           static_cast<float>(static_cast<unsigned>(context->getHeight()));
}

bool takeLight(IOvLight*& light, const char* effectName) {
    IOvLight* made = demoEngine()->createLight(effectName);
    if (made != light) delete light;
    light = made;
    return light != nullptr;
}

void pushPerspective(float fovy) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(fovy, demoAspect(), 1, 1000);
    glMatrixMode(GL_MODELVIEW);
}
