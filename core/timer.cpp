#include "core/timer.h"

#include <SDL.h>

#include <ctime>

namespace {
double gTick = 0.0;

double performanceClock() {
    if (gTick == 0.0) gTick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) * gTick;
}

OvClockSource gSource = performanceClock;
bool gSeedFixed = false;
unsigned gSeed = 0;
}  // namespace

unsigned randomSeed() { return gSeedFixed ? gSeed : static_cast<unsigned>(std::time(nullptr)); }

void setFixedRandomSeed(unsigned seed) {
    gSeedFixed = true;
    gSeed = seed;
}

double readClock() { return gSource(); }

OvClockSource setClockSource(OvClockSource source) {
    OvClockSource old = gSource;
    gSource = source ? source : performanceClock;
    return old;
}

void OvTimer::reset() {
    paused = false;
    value = 0.0;
}

void OvTimer::start() {
    paused = false;
    value = readClock();
}

void OvTimer::pause() {
    // A timer that never started stays at 0 while paused (not the raw clock).
    if (isStarted()) value = readClock() - value;
    paused = true;
}

void OvTimer::resume() {
    if (isStarted()) value = readClock() - value;
    paused = false;
}

double OvTimer::getTime() const {
    if (!isStarted()) return 0.0;
    if (paused) return value;
    return readClock() - value;
}

void OvTimer::setTime(float seconds) {
    if (!isStarted()) return;
    if (paused) value = seconds;
    else value = value + (getTime() - seconds);
}
