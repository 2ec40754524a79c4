#include "player/demo_effect.h"

#include "core/error.h"
#include "system/system.h"

IOvDisplay* ovDisplay() { return getSystem() ? getSystem()->getDisplay() : nullptr; }

IOvEngine* ovEngine() { return getSystem() ? getSystem()->getEngine() : nullptr; }

float ovAspect() {
    IOvContext* context = ovDisplay()->getContext();
    return static_cast<float>(static_cast<unsigned>(context->getWidth())) /
           static_cast<float>(static_cast<unsigned>(context->getHeight()));
}

int OvDemoEffect::attributeId(const char* name) const {
    int id = getType()->findAttribute(name);
    if (id == 0) {
        getError()->report("Effect", "The effect type \"%s\" has no attribute \"%s\" in the demo's description.",
                           getType()->getName(), name);
    }
    return id;
}

bool ovJoinLayer(OvDemoEffect* effect, int layer) {
    IOvDisplay* display = ovDisplay();
    if (display && display->addObject(effect, layer)) return true;
    getError()->report("Effect", "The effect \"%s\" cannot join display layer %d.", effect->getName(), layer);
    return false;
}
