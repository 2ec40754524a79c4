// Starting a live run part way into the demo. Effects live on what happened
// before (creations, notifies, particles, random numbers), so nothing jumps: the
// run's first passes replay the demo from 0 on a virtual clock at a fixed frame
// rate, the music decoded ahead in lock-step on this thread (its marks delivered
// as when played) and nothing drawn, exactly as the capture tool steps it; at the
// target second the real clock takes over from there and the music is heard.
// With the capture tool's rate and random seed, the first picture shown is the
// one the capture tool draws at that second. The seek leaves drawing to its
// caller: nothing should be drawn while it is active.
#pragma once

#include "player/description.h"

class OvRunClock;

class OvSeek {
public:
    // Told on the main thread once a seek has landed, with the user pointer.
    using Landed = void (*)(void* user);

    // The run's clock (installed) stays the caller's; landed may be null.
    OvSeek(OvRunClock& clock, Landed landed, void* user);
    ~OvSeek();
    OvSeek(const OvSeek&) = delete;
    OvSeek& operator=(const OvSeek&) = delete;

    // A start at second seconds of music length seconds long is past the end
    // (at or after it): --from refuses it.
    static bool isPastEnd(double seconds, double length);
    // Where a seek to second seconds lands: from 0 to half a second before the
    // end, so there is a moment of the demo to see.
    static double landingSecond(double seconds, double length);

    // Goes to second seconds (its landing second) of demo as a fresh start would
    // have reached it: every effect of the score gone, the background made again, the
    // random numbers from the capture tool's seed, the music from its start, the
    // demo replayed unseen up to there. Call with the music open, before the run
    // or during it (--from, the demo maker's keys, a reload); nothing without
    // music. The replay decodes the music on a second decoder (IOvMusic::cue);
    // what was heard falls silent. Until it lands the seek owns the loop hook
    // and the clock; then real time goes on from there, the music plays on from
    // there (or, paused, picture and music stand still there) and landed is told.
    void begin(const OvDemoDescription& demo, double seconds, bool paused);
    // The same way back to second seconds, for a loop whose end is second
    // seam of the music: what is heard plays on up to the seam meanwhile, and
    // the music goes on from the landing second right after it, without a gap.
    // Until the seam is heard the time stands still at the landing second.
    // Begun early enough, the replay lands before the seam reaches the output.
    void beginLoop(const OvDemoDescription& demo, double seconds, double seam, bool paused);
    // Readies the music for beginLoop to second seconds (IOvMusic::prepareCue):
    // the replay then only replays the picture, the music having been decoded
    // that far ahead while it played. seconds < 0: no loop to ready.
    void prepareLoop(double seconds);
    // The demo maker's pause, asked for while the seek is active: taken up where
    // it lands.
    void setPaused(bool on) { pausedOnLanding = on; }
    bool isActive() const { return active; }
    double target() const { return targetSeconds; }
    // How long the last replay took, in real time (seconds), and whether it
    // was a loop's.
    double replaySeconds() const { return replayTook; }
    bool wasLoop() const { return seamSeconds >= 0; }

private:
    // seam < 0: a jump.
    void start(const OvDemoDescription& demo, double seconds, double seam, bool paused);
    // The frames of music a replay to second seconds decodes, up to the end of
    // the frame it lands on.
    static unsigned long long replayFrames(double seconds);
    static void hook(void* self);
    void step();
    // No effect of the score, a new background, the random numbers the capture
    // tool starts with.
    void startAfresh(const OvDemoDescription& demo);

    OvRunClock& clock;
    Landed landed;
    void* user;
    double targetSeconds = 0;
    double seamSeconds = -1;
    double replayStart = 0;  // on the counter
    double replayTook = 0;
    bool pausedOnLanding = false;
    bool active = false;
};
