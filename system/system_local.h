// Implementation of the system; only system/ and its tests include this.
#pragma once

#include "core/server.h"
#include "core/timer.h"
#include "system/system.h"

class OvSystem : public IOvSystem, public OvServerObject {
public:
    OvSystem();
    ~OvSystem() override;
    bool run() override;
    void requestQuit() override;
    void pause() override;
    void resume() override;
    bool openDisplay(const OvDisplaySettings* settings) override;
    void closeDisplay() override;
    bool openMusic(const char* path) override;
    void closeMusic() override;
    bool openEffects() override;
    void closeEffects() override;
    bool openEngine() override;
    void closeEngine() override;
    bool isStarted() override { return timer.isStarted(); }
    bool isPaused() override { return timer.isPaused(); }
    double getTime() override { return timer.getTime(); }
    void setTime(float seconds) override;
    IOvDisplay* getDisplay() override { return display; }
    IOvMusic* getMusic() override { return music; }
    IOvEffect* getEffect() override { return effect; }
    IOvEngine* getEngine() override { return engine; }
    bool receive(IOvMessage* message) override;

    void closeAll();

private:
    // The timer's reading at the previous frame, as read: a rounded copy would
    // give a paused run a small interval every frame, and its picture would creep.
    double lastFrameTime = 0;
    OvTimer timer;
    IOvDisplay* display = nullptr;  // owned
    IOvMusic* music = nullptr;      // owned
    IOvEffect* effect = nullptr;    // owned
    IOvEngine* engine = nullptr;    // owned
};
