#include <GL/gl.h>
#include <GL/glu.h>

#include "demo/effects.h"
#include "system/system.h"

bool takeLight(IOvLight*& light, const char* effectName) {
    IOvLight* made = ovEngine()->createLight(effectName);
    if (made != light) delete light;
    light = made;
    return light != nullptr;
}

void pushPerspective(float fovy) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(fovy, ovAspect(), 1, 1000);
    glMatrixMode(GL_MODELVIEW);
}
