/*
 * Measures pausable time from the installed clock source, or from SDL's performance counter when
 * there is none.
 */
#include "core/timer.h"

#include <SDL.h>

#include <atomic>

namespace {
std::atomic<IOvClockSource*> gSource{nullptr};  // null: the counter
}  // namespace

double readCounter() {
    static const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) * tick;
}

double readClock() {
    IOvClockSource* source = gSource.load();
    return source ? source->now() : readCounter();
}

IOvClockSource* setClockSource(IOvClockSource* source) { return gSource.exchange(source); }

void OvTimer::reset() {
    paused = false;
    started = false;
    value = 0.0;
}

void OvTimer::start() {
    paused = false;
    started = true;
    value = readClock();
}

void OvTimer::pause() {
    // A timer that never started stays at 0 while paused (not the raw clock).
    if (isStarted()) value = readClock() - value;
    paused = true;
}

void OvTimer::resume() {
    // The same subtraction undoes pause: started at 10 and paused at 13, value is 3; resumed at
    // 20, it is 17, so time goes on from 3.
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
    // While running, the origin moves instead: at clock 20 with value 17, setting 1 second makes
    // it 19.
    if (paused) value = seconds;
    else value = value + (getTime() - seconds);
}
