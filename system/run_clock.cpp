#include "system/run_clock.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "core/random.h"
#include "music/music.h"
#include "system/system.h"

OvRunClock::OvRunClock(IOvClockSource* real)
    : realTime(real), randomSeed(static_cast<unsigned>(std::time(nullptr))) {}

OvRunClock::~OvRunClock() {
    if (!installed) return;
    // Only the clock in use gives it back: one installed over this one stays.
    IOvClockSource* current = setClockSource(previous);
    if (current != this) setClockSource(current);
}

void OvRunClock::install() {
    if (installed) return;
    previous = setClockSource(this);
    installed = true;
}

double OvRunClock::realNow() { return realTime ? realTime->now() : readCounter(); }

void OvRunClock::setDelaySource(DelaySource source, void* user) {
    delaySource = source;
    delayUser = user;
}

double OvRunClock::askDelay() {
    if (delaySource) return delaySource(delayUser);
    IOvMusic* music = getSystem() ? getSystem()->getMusic() : nullptr;
    return music ? music->getOutputLatency() : 0.0;
}

double OvRunClock::now() {
    double delay = -1;
    if (std::this_thread::get_id() == maker) delay = std::max(0.0, askDelay());
    std::lock_guard<std::mutex> hold(lock);
    if (delay >= 0) soundDelay = delay;
    if (fixed) return virtualSeconds;
    // Behind by the sound's delay, and never back: a delay that grows holds the
    // time still until the real clock has made it up.
    lastReal = std::max(lastReal, realNow() + offset - soundDelay);
    return lastReal;
}

void OvRunClock::startFixedStep(unsigned rate) {
    std::lock_guard<std::mutex> hold(lock);
    fixed = true;
    fps = rate ? rate : kFixedRate;
    frame = decoded = 0;
    virtualSeconds = kOrigin;
}

void OvRunClock::step() {
    unsigned long long until = (frame + 1) * OV_SAMPLE_RATE / fps;
    unsigned count = static_cast<unsigned>(until - decoded);
    audio.resize(count * 2ull);  // the buffer is kept from frame to frame
    IOvMusic* music = getSystem() ? getSystem()->getMusic() : nullptr;
    if (music) music->render(audio.data(), count);
    else std::fill(audio.begin(), audio.end(), 0.0f);
    std::lock_guard<std::mutex> hold(lock);
    decoded = until;
    virtualSeconds = kOrigin + nextSeconds();
    ++frame;
}

void OvRunClock::continueInRealTime(double hold) {
    std::lock_guard<std::mutex> locked(lock);
    if (fixed) {
        offset = virtualSeconds - realNow() - std::max(hold, 0.0);
        lastReal = virtualSeconds;
    }
    fixed = false;
}

void OvRunClock::seedRandom() const { seedRandomNumbers(randomSeed); }
