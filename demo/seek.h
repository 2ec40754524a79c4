// Starting a live run part way into the demo. Effects live on what happened
// before (creations, notifies, particles, random numbers), so nothing jumps: the
// run's first passes replay the demo from 0 on a virtual clock at a fixed frame
// rate, the music decoded ahead in lock-step on this thread (its marks delivered
// as when played) and nothing drawn, exactly as the capture tool steps it; at the
// target second the real clock takes over from there and the music is heard.
// With the capture tool's rate and random seed, the first picture shown is the
// one the capture tool draws at that second.
#pragma once

#include <vector>

class DemoApp;

class DemoSeek {
public:
    ~DemoSeek();
    // Arms the replay; call after the music started playing and before the
    // system runs. The seek owns the loop hook, the clock and the music's pause
    // until it lands, then tells the application (DemoApp::seekLanded).
    void begin(DemoApp* app, double seconds, unsigned fps);
    bool isDone() const { return done; }
    bool isActive() const { return active; }
    double target() const { return targetSeconds; }

private:
    static void hook(void* self);
    void step();
    void finish();

    DemoApp* app = nullptr;
    double targetSeconds = 0;
    unsigned fps = 60;
    unsigned long long frame = 0;
    unsigned long long samples = 0;
    bool active = false;
    std::vector<float> audio;  // one frame of samples, decoded and dropped
    bool done = false;
};
