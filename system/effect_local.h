// Implementation of the effect manager; only system/ and its tests include this.
#pragma once

#include "core/server.h"
#include "system/effect.h"

class OvEffect : public IOvEffect, public OvServerObject {
public:
    OvEffect();
    ~OvEffect() override;
    bool registerType(OvEffectType* type) override;
    OvEffectObject* createEffect(const char* name, const char* typeName, int layer) override;
    void addCreateOnSignal(char signal, const char* name, const char* typeName) override;
    void addCreateAt(float time, const char* name, const char* typeName) override;
    void addDeleteOnSignal(char signal, const char* name) override;
    void addDeleteAt(float time, const char* name) override;
    void addNotifyOnSignal(char signal, const char* name, const char* attribute, const char* value) override;
    void addNotifyAt(float time, const char* name, const char* attribute, const char* value) override;
    void addQuitOnSignal(char signal) override;
    void addQuitAt(float time) override;
    OvEffectObject* findEffect(const char* name) override;
    void executeEvent(const OvEffectEvent& event) override;
    void clearAll() override;
    bool receive(IOvMessage* message) override;

    void setDisplay(IOvDisplay* d) { display = d; }
    float getClock() const { return clock; }
    // The system's time was set (a seek's replay starts at 0): the timed events
    // run from there.
    void setClock(float seconds) { clock = seconds; }

private:
    void fileTimed(OvEffectEvent* event);
    void fail(const char* format, const char* a, const char* b = nullptr);

    OvList<OvEffectType> types;            // owned
    OvList<OvEffectObject> effects;        // owned
    OvList<OvEffectEvent> timedEvents;     // owned, ascending time
    OvList<OvEffectEvent> signalEvents;    // owned, newest first
    float clock = 0;
    IOvDisplay* display = nullptr;         // not owned
};
