// The system: owns the display, the music, the effect manager and the engine and
// the demo's timer; opens and closes them in dependency order with a broadcast
// for each step, runs the message loop and makes one frame of each idle pass
// (OV_MSG_UPDATE with the seconds since the previous frame, then OV_MSG_RENDER).
#pragma once

#include "../context/context.h"

class IOvDisplay;
class IOvMusic;
class IOvEffect;
class IOvEngine;

class IOvSystem {
public:
    virtual ~IOvSystem() = default;
    // Runs the message loop until a quit; true.
    virtual bool run() = 0;
    virtual void requestQuit() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Null settings let the user choose in the settings dialog.
    virtual bool openDisplay(const OvDisplaySettings* settings) = 0;
    // Closes the effect manager and the engine first.
    virtual void closeDisplay() = 0;
    virtual bool openMusic(const char* path) = 0;
    virtual void closeMusic() = 0;
    // Need an open display.
    virtual bool openEffects() = 0;
    virtual void closeEffects() = 0;
    virtual bool openEngine() = 0;
    virtual void closeEngine() = 0;
    virtual bool isStarted() = 0;
    virtual bool isPaused() = 0;
    virtual double getTime() = 0;
    // Every clock of the run goes to seconds: the timer, the effect manager's
    // clock of timed events and a stream's place; the next frame's interval
    // counts from there, even when set during a frame.
    virtual void setTime(float seconds) = 0;
    virtual IOvDisplay* getDisplay() = 0;
    virtual IOvMusic* getMusic() = 0;
    virtual IOvEffect* getEffect() = 0;
    virtual IOvEngine* getEngine() = 0;
};

// The system singleton, null before createSystem and after destroySystem.
IOvSystem* getSystem();
// Creates the system (registered with the server) unless one exists.
bool createSystem();
// Closes every component and deletes the system.
void destroySystem();
