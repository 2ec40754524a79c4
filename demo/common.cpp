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
