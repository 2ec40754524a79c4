// Starting a live run part way into the demo. Effects live on what happened
// before (creations, notifies, particles, random numbers), so nothing jumps: the
// run's first passes replay the demo from 0 on a virtual clock at a fixed frame
// rate, the music decoded ahead in lock-step on this thread (its marks delivered
// as when played) and nothing drawn, exactly as the capture tool steps it; at the
// target second the real clock takes over from there and the music is heard.
// With the capture tool's rate and random seed, the first picture shown is the
// one the capture tool draws at that second.
#pragma once

class OvPlayerApp;
class OvRunClock;

class OvSeek {
public:
    ~OvSeek();
    // Arms the replay on the run's clock (installed, not owned); call once the
    // music has been started, before the run or during it (the demo maker's
    // keys, a reload). The seek owns the loop
    // hook, the clock and the music's pause until it lands, then tells the
    // application (OvPlayerApp::seekLanded).
    void begin(OvPlayerApp* app, OvRunClock* clock, double seconds, unsigned fps);
    bool isActive() const { return active; }
    double target() const { return targetSeconds; }

private:
    static void hook(void* self);
    void step();

    OvPlayerApp* app = nullptr;
    OvRunClock* clock = nullptr;
    double targetSeconds = 0;
    bool active = false;
};
