// What a demo's own effects are made of: the base class every effect of a demo
// derives from, the type that makes it in its named layer, and the display and
// engine it draws with.
#pragma once

#include <type_traits>

#include "../display/display.h"
#include "../engine/engine.h"
#include "../system/effect.h"

// The running demo's display and engine; null when no demo runs.
IOvDisplay* ovDisplay();
IOvEngine* ovEngine();
// The picture's width over its height.
float ovAspect();

// The base of a demo's effects. Its type calls init(), where it finds its
// images, meshes and lights (false there and the effect is not made), then puts
// it in the layer the description names for it.
// update, render and notify are OvEffectObject's.
class OvDemoEffect : public OvEffectObject {
public:
    OvDemoEffect(OvEffectType* type, const char* name) : OvEffectObject(type, name) {}
    virtual bool init() { return true; }

protected:
    // The number notify() receives for the attribute of that name, which the
    // description lists for this effect's type. A name it does not list is
    // reported (once), and gives 0, which no notification carries.
    int attributeId(const char* name) const;
};

// The type of the effect class T (an OvDemoEffect with a constructor (type,
// name)): the engine's factory, whose effects then join display layer `layer`.
template <class T> class OvDemoEffectType : public OvEffectTemplate<T> {
    static_assert(std::is_base_of<OvDemoEffect, T>::value, "a demo's effect derives from OvDemoEffect");

public:
    OvDemoEffectType(const char* name, int layer_) : OvEffectTemplate<T>(name), layer(layer_) {}
    OvEffectObject* createObject(const char* effectName) override {
        OvEffectObject* effect = OvEffectTemplate<T>::createObject(effectName);
        if (effect && !ovDisplay()->addObject(effect, layer)) {
            delete effect;
            this->reportInitFailure(effectName);
            return nullptr;
        }
        return effect;
    }

private:
    int layer;
};
