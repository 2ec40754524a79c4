#include "demo/seek.h"

#include <vector>

#include "core/loop.h"
#include "core/timer.h"
#include "demo/demo_app.h"
#include "music/music.h"
#include "system/system.h"

namespace {
// The virtual clock starts far from 0: a timer reading of 0 means "not started".
const double kOrigin = 1000.0;
double gVirtual = kOrigin;
double gOffset = 0;
OvClockSource gReal = nullptr;

double virtualClock() { return gVirtual; }
// The real clock, moved so it goes on from where the replay stopped.
double continuingClock() { return gReal() + gOffset; }
}  // namespace

DemoSeek::~DemoSeek() {
    if (active) setLoopHook(nullptr, nullptr);
    if (gReal) setClockSource(gReal);
    gReal = nullptr;
}

void DemoSeek::begin(DemoApp* demo, double seconds, unsigned rate) {
    app = demo;
    targetSeconds = seconds;
    fps = rate;
    frame = samples = 0;
    done = false;
    active = true;
    gVirtual = kOrigin;
    // A seek during a run after another seek: the real clock is the one kept.
    OvClockSource previous = setClockSource(virtualClock);
    if (!gReal) gReal = previous;
    app->setDrawing(false);
    getSystem()->getMusic()->pause();
    // The run's time starts again at 0 on the virtual clock, as a capture's does.
    getSystem()->setTime(0);
    setLoopHook(hook, this);
}

void DemoSeek::hook(void* self) { static_cast<DemoSeek*>(self)->step(); }

void DemoSeek::step() {
    if (!active) return;
    double t = static_cast<double>(frame) / fps;
    unsigned long long until = (frame + 1) * 44100ull / fps;
    audio.resize((until - samples) * 2);  // kept from pass to pass
    getSystem()->getMusic()->render(audio.data(), static_cast<unsigned>(until - samples));
    samples = until;
    gVirtual = kOrigin + t;
    ++frame;
    // The frame at the target is drawn, at the target's time, then real time runs.
    if (t >= targetSeconds - 1e-9) finish();
}

void DemoSeek::finish() {
    active = false;
    done = true;
    setLoopHook(nullptr, nullptr);
    gOffset = gVirtual - gReal();
    setClockSource(continuingClock);
    app->seekLanded();
}
