// The seek: the landing second, the fresh start and the unseen replay up to it.
#include "player/seek.h"

#include <algorithm>
#include <cmath>

#include "core/loop.h"
#include "core/timer.h"
#include "music/music.h"
#include "system/effect.h"
#include "system/run_clock.h"
#include "system/system.h"

namespace {
// How long before the end of the music a seek lands at the latest.
const double kEndMargin = 0.5;
// The replay's frames are whole blocks of music.
static_assert(OV_SAMPLE_RATE % OvRunClock::kFixedRate == 0, "a replay's frame is a whole number of samples");
const unsigned kBlock = OV_SAMPLE_RATE / OvRunClock::kFixedRate;
// The landing's rule (see step): the first frame at or after the target, give or take this.
const double kLandingSlack = 1e-9;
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

unsigned long long OvSeek::replayFrames(double seconds) {
    const double fps = OvRunClock::kFixedRate;
    auto frame = static_cast<unsigned long long>(std::max(0.0, std::ceil((seconds - kLandingSlack) * fps)));
    while (frame > 0 && (frame - 1) / fps >= seconds - kLandingSlack) --frame;
    while (frame / fps < seconds - kLandingSlack) ++frame;
    return (frame + 1) * kBlock;
}

void OvSeek::prepareLoop(double seconds) {
    IOvMusic* music = getSystem()->getMusic();
    if (!music) return;
    music->prepareCue(seconds < 0 ? 0 : replayFrames(landingSecond(seconds, music->getLength())), kBlock);
}

void OvSeek::begin(const OvDemoDescription& demo, double seconds, bool paused) { start(demo, seconds, -1, paused); }

void OvSeek::beginLoop(const OvDemoDescription& demo, double seconds, double seam, bool paused) {
    start(demo, seconds, seam, paused);
}

void OvSeek::start(const OvDemoDescription& demo, double seconds, double seam, bool paused) {
    IOvSystem* system = getSystem();
    IOvMusic* music = system->getMusic();
    if (!music) return;
    replayStart = readCounter();
    targetSeconds = landingSecond(seconds, music->getLength());
    seamSeconds = seam;
    pausedOnLanding = paused;
    startAfresh(demo);
    // The cue first: what is heard goes silent (or plays on to the seam) before
    // a pause is lifted for the replay, which runs the clock.
    music->cue(seam, seam >= 0 ? replayFrames(targetSeconds) : 0);
    system->resume();
    active = true;
    clock.startFixedStep(OvRunClock::kFixedRate);
    // The run's time starts again at 0 on the fixed steps, as a capture's does.
    system->setTime(0);
    setLoopHook(hook, this);
}

void OvSeek::hook(void* self) { static_cast<OvSeek*>(self)->step(); }

void OvSeek::step() {
    if (!active) return;
    // The music is decoded ahead in lock-step, its marks delivered, its samples
    // dropped but for the last frame's, which are heard first after the landing.
    clock.step();
    // The frame at the target is drawn, at the target's time, then real time runs.
    if (clock.lastSeconds() < targetSeconds - kLandingSlack) return;
    active = false;
    setLoopHook(nullptr, nullptr);
    replayTook = readCounter() - replayStart;
    // The picture waits for its sound: until the cue's first frame goes out
    // (at the seam, for a loop), and then its way through the output.
    IOvSystem* system = getSystem();
    clock.continueInRealTime(system->getMusic()->takeCue());
    // A pause takes the cue at once, so the sound starts where the picture stands.
    if (pausedOnLanding) system->pause();
    else system->getMusic()->resume();
    if (landed) landed(user);
}
