// Effects and the score. Effect types are named factories registered with the
// effect manager; an effect is a display object that is also in the manager's
// list of live effects. The manager runs timed events on its clock (advanced by
// OV_MSG_UPDATE) and signal events on OV_MSG_SIGNAL. Main thread only.
#pragma once

#include "../core/error.h"
#include "../core/holder.h"
#include "../core/list.h"
#include "../core/string.h"
#include "../display/display.h"

class OvEffectType;

enum : int { OV_EVENT_CREATE = 0, OV_EVENT_DELETE = 1, OV_EVENT_NOTIFY = 2, OV_EVENT_QUIT = 3 };

struct OvEffectEvent : OvListItem<OvEffectEvent> {
    OvEffectEvent(int kind_, float time_) : kind(kind_), time(time_) {}
    OvEffectEvent(int kind_, char signal_) : kind(kind_), signal(static_cast<unsigned char>(signal_)) {}
    int kind;
    float time = 0;
    unsigned char signal = 0;
    OvString effectName;
    OvString typeName;
    OvString attributeName;
    OvString value;
};

// Base of the demo's effects: in a display layer and the manager's list at once.
// Deleting it leaves both. A false result from update or render makes the display
// delete it; a false result from notify makes the manager delete it.
class OvEffectObject : public OvDisplayObject, public OvListItem<OvEffectObject> {
public:
    OvEffectObject(OvEffectType* type, const char* name);
    ~OvEffectObject() override;
    // Adds seconds to the age.
    bool update(float seconds) override;
    bool render(IOvCanvas* canvas) override;
    virtual bool notify(int attributeId, const char* value);

    float getAge() const { return age; }
    const char* getName() const { return name.getText(); }
    unsigned getNameHash() const { return hash; }
    OvEffectType* getType() const { return type; }

private:
    float age = 0;
    OvString name;
    unsigned hash;
    OvEffectType* type;  // not owned
};

struct OvEffectAttribute : OvListItem<OvEffectAttribute> {
    OvEffectAttribute(const char* name_, int id_) : name(name_), hash(nameHash(name_)), id(id_) {}
    unsigned getNameHash() const { return hash; }
    OvString name;
    unsigned hash;
    int id;
};

// A named factory of effects that knows their attribute names.
class OvEffectType : public OvListItem<OvEffectType> {
public:
    explicit OvEffectType(const char* name);
    virtual ~OvEffectType();
    // The new effect, initialised and in its layer, or null after a report.
    virtual OvEffectObject* createObject(const char* name) = 0;

    const char* getName() const { return name.getText(); }
    unsigned getNameHash() const { return hash; }
    // False when the name is registered with a non-zero id already.
    bool addAttribute(const char* name, int id);
    // 0 when no attribute has that name.
    int findAttribute(const char* name) const;

protected:
    // Reports that an effect of this type failed to initialise.
    void reportInitFailure(const char* effectName) const;

private:
    OvString name;
    unsigned hash;
    OvList<OvEffectAttribute> attributes;  // owned
};

// The factory of one effect class T, which has a constructor (type, name) and a
// bool init() that joins its layer and finds its resources.
template <class T> class OvEffectTemplate : public OvEffectType {
public:
    explicit OvEffectTemplate(const char* name) : OvEffectType(name) {}
    OvEffectObject* createObject(const char* effectName) override {
        OvHolder<T> object(new T(this, effectName));
        if (!object->init()) {
            reportInitFailure(effectName);
            return nullptr;
        }
        return object.release();
    }
};

class IOvEffect {
public:
    virtual ~IOvEffect() = default;
    // False for a duplicate type name (the type stays the caller's); otherwise the
    // manager owns it.
    virtual bool registerType(OvEffectType* type) = 0;
    // Null when the name is alive, the type unknown, or the effect fails.
    virtual OvEffectObject* createEffect(const char* name, const char* typeName, int layer) = 0;
    virtual void addCreateOnSignal(char signal, const char* name, const char* typeName) = 0;
    virtual void addCreateAt(float time, const char* name, const char* typeName) = 0;
    virtual void addDeleteOnSignal(char signal, const char* name) = 0;
    virtual void addDeleteAt(float time, const char* name) = 0;
    virtual void addNotifyOnSignal(char signal, const char* name, const char* attribute, const char* value) = 0;
    virtual void addNotifyAt(float time, const char* name, const char* attribute, const char* value) = 0;
    virtual void addQuitOnSignal(char signal) = 0;
    virtual void addQuitAt(float time) = 0;
    virtual OvEffectObject* findEffect(const char* name) = 0;
    // A failure is reported under "Effect" and ends the demo with OV_MSG_QUIT.
    virtual void executeEvent(const OvEffectEvent& event) = 0;
    virtual void clearAll() = 0;
};

IOvEffect* createEffectManager(IOvDisplay* display);
