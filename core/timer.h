// The demo's pausable timer and the clock it reads. The clock source is one
// replaceable function so a fixed-step virtual clock can drive tests and capture.
#pragma once

// Seconds since an arbitrary origin.
double readClock();

using OvClockSource = double (*)();
// Replaces the clock; null restores the high-resolution counter. Returns the old one.
OvClockSource setClockSource(OvClockSource source);

// A plain record: value is 0.0 when not started; while running, the clock
// reading at which elapsed time 0 lies; while paused, the elapsed seconds.
// pause and resume do not check the state: the caller keeps them paired.
struct OvTimer {
    bool paused = false;
    double value = 0.0;

    void reset();
    void start();
    void pause();
    void resume();
    bool isStarted() const { return value != 0.0; }
    bool isPaused() const { return paused; }
    double getTime() const;
    void setTime(float seconds);
};

// The seed for the C library's random generator: the current time in seconds,
// unless a fixed seed was set (the capture tool renders the same frames each run).
unsigned randomSeed();
void setFixedRandomSeed(unsigned seed);
