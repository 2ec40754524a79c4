// The demo's pausable timer and the clock it reads. The clock source is one
// replaceable object, so the run's clock (system/run_clock.h) can step a virtual
// time for capture and seeks, and tests can drive time by hand.
#pragma once

// Seconds since an arbitrary origin, from the clock in use. Any thread: the
// music's output stamps with it the moment each mark is heard, and the music
// hands the marks over by it.
double readClock();
// The high-resolution counter, seconds, whatever clock is in use. Any thread.
double readCounter();

// A clock the timer can read instead of the counter (the run's clock, a test's).
// Its now() is read on the main thread and on the audio output's thread.
class IOvClockSource {
public:
    virtual ~IOvClockSource() = default;
    virtual double now() = 0;
};
// Replaces the clock (not owned); null restores the high-resolution counter.
// Returns the old one (null for the counter). Main thread, while no music plays.
IOvClockSource* setClockSource(IOvClockSource* source);

// A plain record: whether it was started is kept apart from the value, which
// any reading can take (a pause at exactly 0 s stores 0): while running, value
// is the clock reading at which elapsed time 0 lies; while paused, the elapsed
// seconds; 0.0 when not started. pause and resume do not check the state: the
// caller keeps them paired.
struct OvTimer {
    bool paused = false;
    bool started = false;
    double value = 0.0;

    void reset();
    void start();
    void pause();
    void resume();
    bool isStarted() const { return started; }
    bool isPaused() const { return paused; }
    double getTime() const;
    void setTime(float seconds);
};

