// The player's application object and its run sequence: a demo's description
// says what to load (its images, scenes and music), which effect types to
// register and the score to write, bound to the music's signals; the player
// runs it in real time, from a second part way in, with the demo maker's keys,
// overlay and reload, and times its frames for --stats.
#pragma once

#include "context/context.h"
#include "core/holder.h"
#include "player/code_module.h"
#include "player/description.h"
#include "player/frame_stats.h"
#include "player/loop.h"
#include "player/overlay.h"
#include "player/seek.h"
#include "player/watch.h"
#include "system/application.h"

class OvRunClock;

class OvPlayerApp : public OvApplication {
public:
    // The demo and the run's clock (installed) stay the caller's.
    OvPlayerApp(const OvDemoDescription& demo, OvRunClock& clock)
        : demo(&demo), clock(clock), seek(clock, seekLanded, this) {}
    OvPlayerApp(OvDemoDescription&&, OvRunClock&) = delete;  // it must outlive the app
    // Effects made by reloaded code go before that code does.
    ~OvPlayerApp() override;
    // Every resource loaded and the score in place; false at the first failure
    // (the failing component has reported). With showLoading the window shows
    // the loading picture meanwhile and takes its events: Escape or the close
    // button end the load too (false, nothing reported, leftWhileLoading()).
    bool setup(bool showLoading = false);
    bool leftWhileLoading() const { return quitWhileLoading; }
    bool update(float seconds) override;
    // Begins the canvas, draws layers 1 to 6, ends the canvas (ending the frame).
    // Nothing at all while a seek replays the demo to a later moment: frames are
    // updated, not drawn (no effect keeps state in its drawing).
    bool render(IOvCanvas* canvas) override;
    // Each frame drawn is timed into stats (not owned; null: none).
    void setStats(OvFrameStats* record) { stats = record; }

    // The run goes to second seconds of the demo as --from does (see OvSeek):
    // every effect gone, the music from its start, the demo replayed unseen up
    // to there.
    void seekTo(double seconds);
    // The demo maker's keys: Space pauses and resumes picture and music, Left
    // and Right jump 5 s back or on, Home starts again, PageUp and PageDown go
    // to the previous and next entry of the music's order list, comma and
    // period a beat back or on (see music_steps.h), [ ] and Backspace set and
    // clear the loop, F1 shows or hides the overlay. Off: the keys do nothing.
    // Also watches the music, images and scenes for changes on disk.
    void setDeveloper(bool on);
    bool receive(IOvMessage* message) override;
    // The demo maker's pause of picture and music together. Asked for during a
    // seek, it takes effect where the seek lands; a seek or a reload's replay
    // keeps it.
    void setPaused(bool on);
    bool isPaused() const { return paused; }
    // The demo maker's loop (see OvLoop): the section played again and again
    // while the demo maker's keys are on, from --loop or the [ and ] keys.
    void setLoop(double start, double end);
    const OvLoop& getLoop() const { return loop; }
    const OvOverlay& getOverlay() const { return overlay; }
    // A seek is replaying the demo, unseen, up to its second.
    bool isSeeking() const { return seek.isActive(); }

private:
    // The seek reached its second: frames are drawn again, timed afresh (the
    // unseen replay is no frame).
    static void seekLanded(void* self);
    // The second the demo stands at, for a replay to the same second: the
    // seek's while it replays; paused where a seek landed, the second it was
    // asked for (the landing is the first step at or after it, so replaying
    // to the time shown would move one step on with every reload).
    double standsAt() const;
    // With --dev, four times a second, what changed on disk is tried quietly and, if it
    // loads, used from the same second: the music plays on from there, an image
    // shows at once in its texture, a scene's meshes and materials are replaced
    // and the demo replayed to that second (effects find their meshes anew). A
    // file that does not load leaves the old one in use; the overlay says why.
    void reloadChanged();
    // Each true when the file was taken; else the overlay's note says why not.
    bool reloadMusic(const std::string& path);
    bool reloadImage(const std::string& path);
    bool reloadScene(const std::string& path);
    // Once a frame: the loop's way back begins when it is due.
    void followLoop();
    // The overlay shows the loop as it is now, and the music is readied for it.
    void loopChanged();
    // The loop's keys and the moves by the music's units; false for other keys.
    bool loopOrMusicKey(int key, double now);
    // The demo's effects rebuilt as a module (see OvCodeModule): loaded, its
    // types, score and new data swapped in, the old module let go. The replay
    // that follows makes every effect again with the new code.
    bool reloadCode(const std::string& path);

    const OvDemoDescription* demo;  // the program's, or the loaded module's
    OvRunClock& clock;
    bool developer = false;
    bool paused = false;
    bool loading = false, quitWhileLoading = false;
    OvFrameClock frameClock;
    OvFrameStats* stats = nullptr;
    OvSeek seek;
    OvOverlay overlay;
    bool showOverlay = false;
    OvWatch watch;
    OvLoop loop;
    OvHolder<OvCodeModule> module;  // the loaded effects, when they were reloaded
};

// How a live run starts.
struct OvPlayerRun {
    const OvDisplaySettings* settings = nullptr;  // null: the dialog asks
    double from = 0;                              // seconds into the demo
    OvFrameStats* stats = nullptr;                // frames drawn are timed into it
    bool developer = false;                       // the demo maker's keys (see OvPlayerApp)
    double loopStart = -1, loopEnd = -1;          // with developer: a section played again (-1: none)
};

// Everything before the music starts: the display (null settings ask the user),
// the title, effects and engine, and the application set up. Null after the
// failing component's report (none when the user cancelled). Given left, the
// window shows the loading picture, and left says whether the user ended the
// program while the data loaded (Escape or the close button).
OvPlayerApp* openPlayer(const OvDemoDescription& demo, OvRunClock& clock, const OvDisplaySettings* settings,
                        bool* left = nullptr);
OvPlayerApp* openPlayer(OvDemoDescription&&, OvRunClock&, const OvDisplaySettings*, bool* = nullptr) = delete;
// The display (null settings ask the user), then the run from the start or from
// second from (see OvSeek). 0 after a complete run, -1 when anything before the
// run failed or the user cancelled, 2 (after a line on standard error; the usage
// too for the loop) when from or the loop's end is past the end.
int runPlayer(const OvDemoDescription& demo, OvRunClock& clock, const OvPlayerRun& run = OvPlayerRun());
