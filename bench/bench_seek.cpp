// Prints how long the seek's unseen replay takes to reach a second of the demo
// (the demo maker's jumps and a reload replay so), how long the music alone
// takes to be decoded that far, and how long a loop's way back there takes,
// its music decoded ahead while the loop plays. Headless, with the music
// decoded on this thread as the replay does it.
//   bench_seek [SECONDS ...]   (from the build folder, which holds data/; default 60 150)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "context/platform.h"
#include "core/message_box.h"
#include "core/server.h"
#include "demo/saltglass.h"
#include "music/music.h"
#include "player/player_app.h"
#include "system/application.h"
#include "system/run_clock.h"
#include "system/system.h"

namespace {
using Clock = std::chrono::steady_clock;

// Ends the run on the first pass after the seek has landed.
class Watcher : public OvServerObject {
public:
    explicit Watcher(OvPlayerApp& app) : OvServerObject(0), app(app) {}
    bool receive(IOvMessage* message) override {
        if (message->getId() == OV_MSG_UPDATE && !app.isSeeking()) {
            landedAt = getSystem()->getTime();
            getSystem()->requestQuit();
        }
        return true;
    }

private:
    OvPlayerApp& app;

public:
    double landedAt = -1;  // the demo's second on the first pass after the landing
};

// Times the replays of a loop's way back: every stretch the app replays after
// the first landing; ends the run after three.
class WayBackWatcher : public OvServerObject {
public:
    explicit WayBackWatcher(OvPlayerApp& app) : OvServerObject(0), app(app) {}
    bool receive(IOvMessage* message) override {
        if (message->getId() != OV_MSG_UPDATE) return true;
        bool seeking = app.isSeeking();
        if (seeking && !wasSeeking && landedOnce) began = Clock::now();
        if (!seeking && wasSeeking) {
            if (landedOnce) took.push_back(std::chrono::duration<double>(Clock::now() - began).count());
            landedOnce = true;
        }
        wasSeeking = seeking;
        if (took.size() == 3) getSystem()->requestQuit();
        return true;
    }
    std::vector<double> took;

private:
    OvPlayerApp& app;
    bool wasSeeking = true, landedOnce = false;
    Clock::time_point began;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<double> targets;
    for (int i = 1; i < argc; ++i) targets.push_back(std::atof(argv[i]));
    if (targets.empty()) targets = {60, 150};
    setMessageBox(unattendedBox);
    setPlatform(getHeadlessPlatform());
    setAudioOutput(OV_AUDIO_MANUAL);
    OvRunClock clock;
    clock.install();
    if (!startUp(argc, argv)) return 1;
    OvDisplaySettings settings = windowedSettings(1280, 720);
    OvPlayerApp* app = openPlayer(saltglassDemo(), clock, &settings);
    if (!app) return 1;
    app->setDeveloper(true);  // the loop is the demo maker's
    IOvMusic* music = getSystem()->getMusic();
    music->play();
    std::vector<float> samples(2 * OV_SAMPLE_RATE / OvRunClock::kFixedRate);
    std::printf("the seek's replay (median of 3), and the music alone decoded as far:\n");
    for (double target : targets) {
        std::vector<double> replay, decode;
        for (int run = 0; run < 3; ++run) {
            Clock::time_point t0 = Clock::now();
            app->seekTo(target);
            Watcher watcher(*app);
            getSystem()->run();
            replay.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
            if (std::fabs(watcher.landedAt - target) > 0.05) {
                std::fprintf(stderr, "bench_seek: the seek to %g s landed at %g s\n", target, watcher.landedAt);
                return 1;
            }
            // The replay's share that is the music's: its frames decoded on this thread.
            music->play();
            t0 = Clock::now();
            for (double t = 0; t < target; t += 1.0 / OvRunClock::kFixedRate) {
                music->render(samples.data(), static_cast<unsigned>(samples.size() / 2));
            }
            decode.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        }
        // A loop of two seconds from there, played into: the music of its way
        // back is decoded ahead while it plays.
        app->setLoop(target, target + 2);
        app->seekTo(target + 0.1);
        WayBackWatcher wayBack(*app);
        getSystem()->run();
        app->setLoop(-1, -1);
        std::printf("  to %6.1f s: %6.0f ms  (the music alone: %4.0f ms); a loop's way back there, its music\n"
                    "            decoded ahead: %4.0f ms\n",
                    target, median(replay) * 1000, median(decode) * 1000, median(wayBack.took) * 1000);
    }
    delete app;
    shutDown();
    return 0;
}
