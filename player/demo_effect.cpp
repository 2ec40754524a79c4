#include "player/demo_effect.h"

#include <set>
#include <string>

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
    // A name missing from the description is a fault of the demo's code: said
    // once, not on every notification that asks.
    static std::set<std::string> reported;
    if (id == 0 && reported.insert(std::string(getType()->getName()) + '\n' + name).second) {
        getError()->report("Effect", "The effect type \"%s\" has no attribute \"%s\" in the demo's description.",
                           getType()->getName(), name);
    }
    return id;
}
