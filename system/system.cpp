/*
 * Keeps the one system object and moves its components through their lives: opening one closes its
 * predecessor, creates the new one and broadcasts that it is open; closing one broadcasts first
 * and deletes after. The effect manager and the engine are built on the display, so they go before
 * it. run() turns the message loop, whose idle messages come back to receive() and become frames,
 * with lastFrameTime carrying the interval from one to the next.
 */
#include "system/system_local.h"

#include "core/holder.h"
#include "core/loop.h"
#include "display/display_create.h"
#include "engine/engine.h"
#include "music/music.h"
#include "storage/storage.h"
#include "system/effect_local.h"

namespace {
OvHolder<IOvSystem> gSystem;
}

IOvSystem* getSystem() { return gSystem.get(); }

bool createSystem() {
    if (gSystem) return true;
    OvSystem* system = new OvSystem();
    // Runs before gSystem is set, so receivers of these closing broadcasts still get null from
    // getSystem().
    system->closeAll();
    gSystem = system;
    return true;
}

void destroySystem() { gSystem.reset(); }

OvSystem::OvSystem() : OvServerObject(OV_ID_SYSTEM) { timer.reset(); }

OvSystem::~OvSystem() { closeAll(); }

void OvSystem::closeAll() {
    closeDisplay();
    closeMusic();
    lastFrameTime = 0;
}

bool OvSystem::run() {
    send(OV_MSG_SYSTEM_STARTED, OV_TARGET_ALL);
    // Each run's first frame has an interval of 0, not one reaching back into
    // the run before.
    lastFrameTime = 0;
    timer.start();
    runMessageLoop(OV_ID_SYSTEM);
    timer.reset();
    send(OV_MSG_SYSTEM_STOPPED, OV_TARGET_ALL);
    return true;
}

void OvSystem::requestQuit() { quitMessageLoop(); }

void OvSystem::pause() {
    if (timer.isPaused()) return;
    timer.pause();
    if (music) music->pause();
    send(OV_MSG_PAUSED, OV_TARGET_ALL);
}

void OvSystem::resume() {
    if (!timer.isPaused()) return;
    timer.resume();
    if (music) music->resume();
    send(OV_MSG_RESUMED, OV_TARGET_ALL);
}

// setClock() is reached through OvEffect, so the cast below needs createEffectManager() to return
// one.
void OvSystem::setTime(float seconds) {
    timer.setTime(seconds);
    // The next frame's interval counts from the new time, not across the jump.
    lastFrameTime = seconds;
    // Every clock the run keeps goes there: the effect manager's runs the timed events.
    if (effect) static_cast<OvEffect*>(effect)->setClock(seconds);
    if (music) music->setTime(seconds);
}

// The old display goes before the new one is made, so a failure leaves no display open, and no
// effect manager or engine either.
bool OvSystem::openDisplay(const OvDisplaySettings* settings) {
    closeDisplay();
    IOvDisplay* made = createDisplay(settings);
    // closeDisplay() left this null; there is something to delete only if a display was opened
    // while createDisplay() ran.
    delete display;
    display = made;
    if (!display) return false;
    send(OV_MSG_DISPLAY_OPENED, OV_TARGET_ALL);
    return true;
}

void OvSystem::closeDisplay() {
    closeEffects();
    closeEngine();
    // Sent even when no display is open, so a receiver must be ready for getDisplay() to return
    // null.
    send(OV_MSG_DISPLAY_CLOSING, OV_TARGET_ALL);
    delete display;
    display = nullptr;
}

bool OvSystem::openMusic(const char* path) {
    closeMusic();
    IOvStream* stream = getStorage()->readFile(path);
    if (!stream) return false;
    music = createMusic(stream, path);
    if (!music) {
        delete stream;
        return false;
    }
    send(OV_MSG_MUSIC_OPENED, OV_TARGET_ALL);
    delete stream;
    return true;
}

void OvSystem::closeMusic() {
    send(OV_MSG_MUSIC_CLOSING, OV_TARGET_ALL);
    delete music;
    music = nullptr;
}

bool OvSystem::openEffects() {
    closeEffects();
    if (!display) return false;
    IOvEffect* made = createEffectManager(display);
    delete effect;
    effect = made;
    if (!effect) return false;
    send(OV_MSG_EFFECTS_OPENED, OV_TARGET_ALL);
    return true;
}

void OvSystem::closeEffects() {
    send(OV_MSG_EFFECTS_CLOSING, OV_TARGET_ALL);
    delete effect;
    effect = nullptr;
}

bool OvSystem::openEngine() {
    closeEngine();
    if (!display) return false;
    IOvEngine* made = createEngine(display);
    delete engine;
    engine = made;
    if (!engine) return false;
    send(OV_MSG_ENGINE_OPENED, OV_TARGET_ALL);
    return true;
}

void OvSystem::closeEngine() {
    send(OV_MSG_ENGINE_CLOSING, OV_TARGET_ALL);
    delete engine;
    engine = nullptr;
}

// Readings of 2.000 and 2.016 s give a dt of 0.016: the subtraction is done in double and only the
// small difference is rounded to float. While paused the reading stands still, so updates and
// renders go on with a dt of 0.
bool OvSystem::receive(IOvMessage* message) {
    if (message->getId() == OV_MSG_IDLE) {
        double now = timer.getTime();
        float dt = static_cast<float>(now - lastFrameTime);
        // Taken before the frame, so that a time set during it (a reload's
        // replay starts from the update) holds for the next interval.
        lastFrameTime = now;
        sendData(OV_MSG_UPDATE, OV_TARGET_ALL, &dt, sizeof dt);
        send(OV_MSG_RENDER, OV_TARGET_ALL);
    }
    return true;
}
