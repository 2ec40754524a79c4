/*
 * Keeps the live effects, the registered types and the score, and runs the score's events. Types
 * create effects by name; the manager lists each one so that later events can find it, and
 * deleting an effect unlinks it. Timed events are held in order of time and used up as the clock
 * passes them, while signal events stay and run again on each matching signal. Both kinds go
 * through executeEvent, where a failure is reported and asks the whole program to quit.
 */
#include "system/effect_local.h"

#include <cstring>

namespace {
const char* kModule = "Effect";
}

OvEffectObject::OvEffectObject(OvEffectType* type_, const char* name_)
    : name(name_), hash(nameHash(name_)), type(type_) {}

// Also runs for effects that were not yet listed, such as one whose init failed or whose layer
// refused it.
OvEffectObject::~OvEffectObject() { OvListItem<OvEffectObject>::unlink(); }

bool OvEffectObject::update(float seconds) {
    // An override of update must call this one, or the age stands still.
    age += seconds;
    return true;
}

bool OvEffectObject::render(IOvCanvas*) { return true; }

bool OvEffectObject::notify(int, const char*) { return true; }

OvEffectType::OvEffectType(const char* name_) : name(name_), hash(nameHash(name_)) {}

OvEffectType::~OvEffectType() { attributes.destroyAll(); }

bool OvEffectType::addAttribute(const char* attributeName, int id) {
    OvEffectAttribute* known = findByName(attributes, attributeName);
    // An entry with id 0 does not block a second one of the same name, since findAttribute returns
    // 0 for it just as for an unknown name.
    if (known && known->id != 0) return false;
    attributes.insertFirst(new OvEffectAttribute(attributeName, id));
    return true;
}

int OvEffectType::findAttribute(const char* attributeName) const {
    OvEffectAttribute* known = findByName(attributes, attributeName);
    return known ? known->id : 0;
}

void OvEffectType::reportInitFailure(const char* effectName) const {
    getError()->report(kModule, "Effect '%s' of type '%s' failed to initialize.", effectName, name.getText());
}

IOvEffect* createEffectManager(IOvDisplay* display) {
    OvEffect* manager = new OvEffect();
    // Must come before setDisplay, because clearAll sets the display to null.
    manager->clearAll();
    manager->setDisplay(display);
    return manager;
}

OvEffect::OvEffect() : OvServerObject(OV_ID_EFFECT) {}

OvEffect::~OvEffect() { clearAll(); }

// Effects go before the types because each keeps a plain pointer to its type. The display is
// forgotten as well, so createEffect with a non-zero layer fails until a display is set again.
void OvEffect::clearAll() {
    // Deleting an effect takes it out of its layer and out of this list.
    while (OvEffectObject* e = effects.getFirst()) delete e;
    types.destroyAll();
    timedEvents.destroyAll();
    signalEvents.destroyAll();
    clock = 0;
    display = nullptr;
}

bool OvEffect::registerType(OvEffectType* type) {
    // Only the hashes are compared, so two different names with the same hash count as duplicates.
    if (findByNameHash(types, type->getNameHash())) return false;
    types.insertFirst(type);
    return true;
}

OvEffectObject* OvEffect::findEffect(const char* name) { return findByName(effects, name); }

OvEffectObject* OvEffect::createEffect(const char* name, const char* typeName, int layer) {
    if (findEffect(name)) return nullptr;
    OvEffectType* type = findByName(types, typeName);
    if (!type) return nullptr;
    OvEffectObject* effect = type->createObject(name);
    if (!effect) return nullptr;
    // Layer 0 skips this step and leaves the effect wherever its type's createObject put it; the
    // score's create events use 0.
    if (layer != 0 && (!display || !display->addObject(effect, layer))) {
        delete effect;
        return nullptr;
    }
    // Listed only once nothing can fail any more, so findEffect does not return a half-made
    // effect.
    effects.insertFirst(effect);
    return effect;
}

namespace {
// Fills in the texts an event needs; a null argument leaves that field as constructed. It returns
// the same event so that the call can be nested in the insertion, after which the list owns it.
OvEffectEvent* makeEvent(OvEffectEvent* e, const char* name, const char* typeName, const char* attribute,
                         const char* value) {
    if (name) e->effectName = name;
    if (typeName) e->typeName = typeName;
    if (attribute) e->attributeName = attribute;
    if (value) e->value = value;
    return e;
}
}  // namespace

void OvEffect::fileTimed(OvEffectEvent* event) {
    unsigned index = 0;
    // Counts the events due no later than the new one, so equal times keep the order in which they
    // were added. With 1, 2 and 4 filed, a new event at 2 gets index 2, just before 4.
    for (OvEffectEvent* e = timedEvents.getFirst(); e && e->time <= event->time; e = e->getNext()) ++index;
    timedEvents.insertAt(event, index);
}

void OvEffect::addCreateOnSignal(char signal, const char* name, const char* typeName) {
    // Signal events are put in front, so for one signal the event added last runs first.
    signalEvents.insertFirst(makeEvent(new OvEffectEvent(OV_EVENT_CREATE, signal), name, typeName, nullptr, nullptr));
}
void OvEffect::addCreateAt(float time, const char* name, const char* typeName) {
    fileTimed(makeEvent(new OvEffectEvent(OV_EVENT_CREATE, time), name, typeName, nullptr, nullptr));
}
void OvEffect::addDeleteOnSignal(char signal, const char* name) {
    signalEvents.insertFirst(makeEvent(new OvEffectEvent(OV_EVENT_DELETE, signal), name, nullptr, nullptr, nullptr));
}
void OvEffect::addDeleteAt(float time, const char* name) {
    fileTimed(makeEvent(new OvEffectEvent(OV_EVENT_DELETE, time), name, nullptr, nullptr, nullptr));
}
void OvEffect::addNotifyOnSignal(char signal, const char* name, const char* attribute, const char* value) {
    signalEvents.insertFirst(makeEvent(new OvEffectEvent(OV_EVENT_NOTIFY, signal), name, nullptr, attribute, value));
}
void OvEffect::addNotifyAt(float time, const char* name, const char* attribute, const char* value) {
    fileTimed(makeEvent(new OvEffectEvent(OV_EVENT_NOTIFY, time), name, nullptr, attribute, value));
}
void OvEffect::addQuitOnSignal(char signal) { signalEvents.insertFirst(new OvEffectEvent(OV_EVENT_QUIT, signal)); }
void OvEffect::addQuitAt(float time) { fileTimed(new OvEffectEvent(OV_EVENT_QUIT, time)); }

// The format may use one or both strings, as printf ignores surplus arguments. Null becomes an
// empty text.
void OvEffect::fail(const char* format, const char* a, const char* b) {
    getError()->report(kModule, format, a ? a : "", b ? b : "");
    send(OV_MSG_QUIT, OV_TARGET_ALL);
}

void OvEffect::executeEvent(const OvEffectEvent& event) {
    const char* name = event.effectName.getText();
    switch (event.kind) {
    case OV_EVENT_CREATE:
        if (!createEffect(name, event.typeName.getText(), 0)) {
            fail("Unable to create effect '%s' of type '%s'.", name, event.typeName.getText());
        }
        break;
    case OV_EVENT_DELETE:
        if (OvEffectObject* effect = findEffect(name)) delete effect;
        else fail("Unable to find effect '%s' for deletion.", name);
        break;
    case OV_EVENT_NOTIFY: {
        OvEffectObject* effect = findEffect(name);
        if (!effect) {
            fail("Unable to find effect '%s' for notification.", name);
            break;
        }
        int id = effect->getType()->findAttribute(event.attributeName.getText());
        // 0 means not found, so an attribute registered with id 0 can't be notified.
        if (id == 0) {
            fail("Unable to find attribute '%s' in effect '%s'.", event.attributeName.getText(), name);
            break;
        }
        // An event without a value passes an empty text, so notify doesn't receive null from here.
        if (!effect->notify(id, event.value.getText() ? event.value.getText() : "")) delete effect;
        break;
    }
    case OV_EVENT_QUIT:
        send(OV_MSG_QUIT, OV_TARGET_ALL);
        break;
    default:
        break;
    }
}

bool OvEffect::receive(IOvMessage* message) {
    if (message->getId() == OV_MSG_UPDATE && message->getSize() >= sizeof(float)) {
        float dt;
        std::memcpy(&dt, message->getData(), sizeof dt);
        clock += dt;
        // Runs everything now due, so one long frame may run several events. If the clock goes
        // from 1.9 to 2.1, events at 2 and 2.05 both run and one at 2.5 waits. Stopping at the
        // first later event relies on the order kept by fileTimed.
        while (OvEffectEvent* e = timedEvents.getFirst()) {
            if (e->time > clock) break;
            executeEvent(*e);
            delete e;
        }
    } else if (message->getId() == OV_MSG_SIGNAL && message->getSize() >= 1) {
        // Read as unsigned to match the stored signal, so values above 127 compare equal even
        // where char is signed.
        unsigned char b = *static_cast<const unsigned char*>(message->getData());
        for (OvEffectEvent* e = signalEvents.getFirst(); e; e = e->getNext()) {
            if (e->signal == b) executeEvent(*e);
        }
    }
    return true;
}
