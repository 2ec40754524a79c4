// The seek: the landing second, the fresh start and the unseen replay up to it.
#include "player/seek.h"

#include <algorithm>

#include "core/loop.h"
#include "music/music.h"
#include "system/effect.h"
#include "system/run_clock.h"
#include "system/system.h"

namespace {
// How long before the end of the music a seek lands at the latest.
const double kEndMargin = 0.5;
}  // namespace

OvSeek::OvSeek(OvRunClock& clock_, Landed landed_, void* user_) : clock(clock_), landed(landed_), user(user_) {}

OvSeek::~OvSeek() {
    if (active) setLoopHook(nullptr, nullptr);
}

bool OvSeek::isPastEnd(double seconds, double length) { return seconds >= length; }

double OvSeek::landingSecond(double seconds, double length) {
    return std::max(0.0, std::min(seconds, length - kEndMargin));
}

void OvSeek::startAfresh(const OvDemoDescription& demo) {
    IOvEffect* effects = getSystem()->getEffect();
    for (const OvCue& cue : demo.score) {
        if (cue.kind != OV_EVENT_CREATE) continue;
        if (OvEffectObject* e = effects->findEffect(cue.effect)) delete e;
    }
    if (demo.background) {
        if (OvEffectObject* background = effects->findEffect(demo.background)) delete background;
    }
    clock.useFixedSeed();
    clock.seedRandom();
    if (demo.background) effects->createEffect(demo.background, demo.backgroundTypeName(), 0);
}

void OvSeek::begin(const OvDemoDescription& demo, double seconds, bool paused) {
    IOvSystem* system = getSystem();
    IOvMusic* music = system->getMusic();
    if (!music) return;
    targetSeconds = landingSecond(seconds, music->getLength());
    pausedOnLanding = paused;
    startAfresh(demo);
    // The replay runs the clock; a pause is taken up again where it lands.
    system->resume();
    music->play();
    active = true;
    clock.startFixedStep(OvRunClock::kFixedRate);
    music->pause();
    // The run's time starts again at 0 on the fixed steps, as a capture's does.
    system->setTime(0);
    setLoopHook(hook, this);
}

void OvSeek::hook(void* self) { static_cast<OvSeek*>(self)->step(); }

void OvSeek::step() {
    if (!active) return;
    // The music is decoded ahead in lock-step, its marks delivered, its samples dropped.
    clock.step();
    // The frame at the target is drawn, at the target's time, then real time runs.
    if (clock.lastSeconds() < targetSeconds - 1e-9) return;
    active = false;
    setLoopHook(nullptr, nullptr);
    clock.continueInRealTime();
    // The replay decoded the music with it paused: it stays so in a paused run.
    IOvSystem* system = getSystem();
    if (pausedOnLanding) system->pause();
    else system->getMusic()->resume();
    if (landed) landed(user);
}
