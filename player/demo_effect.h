// What a demo's own effects are made of: the base class every effect of a demo
// derives from, the type that makes it in its named layer, and the display and
// engine it draws with.
#pragma once

#include <type_traits>

#include "../core/holder.h"
#include "../display/display.h"
#include "../engine/engine.h"
#include "../system/effect.h"

// The running demo's display and engine; null when no demo runs.
IOvDisplay* ovDisplay();
IOvEngine* ovEngine();
// The picture's width over its height.
float ovAspect();

// The base of a demo's effects. Its type puts it in the layer the description
// names for it, then calls init(), where it finds its images, meshes and lights:
// false there (after a report of what is missing) and the effect is not made.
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
// name)) whose effects join display layer `layer`.
template <class T> class OvDemoEffectType : public OvEffectType {
    static_assert(std::is_base_of<OvDemoEffect, T>::value, "a demo's effect derives from OvDemoEffect");

public:
    OvDemoEffectType(const char* name, int layer_) : OvEffectType(name), layer(layer_) {}
    OvEffectObject* createObject(const char* effectName) override {
        OvHolder<T> object(new T(this, effectName));
        if (!ovJoinLayer(object.get(), layer) || !object->init()) {
            reportInitFailure(effectName);
            return nullptr;
        }
        return object.release();
    }

private:
    int layer;
};

// False when the display has no such layer (reported).
bool ovJoinLayer(OvDemoEffect* effect, int layer);
