#include "player/seek.h"

#include "core/loop.h"
#include "music/music.h"
#include "player/player_app.h"
#include "system/run_clock.h"
#include "system/system.h"

OvSeek::~OvSeek() {
    if (active) setLoopHook(nullptr, nullptr);
}

void OvSeek::begin(OvPlayerApp* demo, OvRunClock* runClock, double seconds, unsigned fps) {
    app = demo;
    clock = runClock;
    targetSeconds = seconds;
    active = true;
    clock->startFixedStep(fps);
    app->setDrawing(false);
    getSystem()->getMusic()->pause();
    // The run's time starts again at 0 on the fixed steps, as a capture's does.
    getSystem()->setTime(0);
    setLoopHook(hook, this);
}

void OvSeek::hook(void* self) { static_cast<OvSeek*>(self)->step(); }

void OvSeek::step() {
    if (!active) return;
    // The music is decoded ahead in lock-step, its marks delivered, its samples dropped.
    clock->step();
    // The frame at the target is drawn, at the target's time, then real time runs.
    if (clock->lastSeconds() < targetSeconds - 1e-9) return;
    active = false;
    setLoopHook(nullptr, nullptr);
    clock->continueInRealTime();
    app->seekLanded();
}
