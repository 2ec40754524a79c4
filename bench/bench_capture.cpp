// Prints (and writes as JSON) how fast the whole demo renders headless: frames
// per second at three sizes over the whole demo with per-scene median, 99th
// percentile and maximum frame times; the empty frame as the floor; the largest
// frame time just after an effect is created; load times; peak memory.
//   bench_capture [out.json [WxH ...]]   (from the build folder, which holds data/)
#include <GL/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "context/platform.h"
#include "core/error.h"
#include "core/loop.h"
#include "core/message_box.h"
#include "core/server.h"
#include "demo/saltglass.h"
#include "player/frame_stats.h"
#include "player/player_app.h"
#ifdef OV_COUNT_GL
#include "bench/gl_count.h"
#endif
#include "display/display.h"
#include "engine/engine.h"
#include "music/music.h"
#include "storage/storage.h"
#include "system/effect.h"
#include "system/run_clock.h"
#include "system/system.h"

namespace {
using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Measures frames from inside the loop. An interval runs from the end of one step() to the start
// of the next, so the bookkeeping and clock.step() stay out of the frame times.
struct Run {
    explicit Run(OvRunClock& clock) : clock(clock) {}
    OvRunClock& clock;
    Clock::time_point last;
    OvFrameStats stats;
    // Counter values as the previous step() left them. The counters only grow, so a frame's share
    // is the difference; unused without OV_COUNT_GL.
    unsigned long long callsBefore = 0, stateBefore = 0, savedBefore = 0;

    // setLoopHook() takes a plain function and a pointer, so this static function turns the
    // pointer back into the Run. The Run must outlive the hook.
    static void hook(void* self) { static_cast<Run*>(self)->step(); }
    void step() {
        // Read before anything else, so that storing the statistics is not charged to the frame.
        Clock::time_point now = Clock::now();
        bool timed = clock.nextFrame() > 0;  // the step before drew a frame
#ifdef OV_COUNT_GL
        if (timed) {
            stats.add(seconds(last, now), stats.sceneOnScreen(), static_cast<double>(ov_gl_calls - callsBefore),
                      static_cast<double>(ov_gl_state_calls - stateBefore),
                      static_cast<double>(ov_state_calls_saved - savedBefore));
        }
        // Refreshed even when the frame was not timed; otherwise the GL calls made before the
        // first frame, such as those of loading, would count towards it.
        callsBefore = ov_gl_calls;
        stateBefore = ov_gl_state_calls;
        savedBefore = ov_state_calls_saved;
#else
        if (timed) stats.add(seconds(last, now), stats.sceneOnScreen());
#endif
        clock.step();
        last = Clock::now();
    }
};

// The mean time in seconds of 200 frames that only clear. It opens a display of its own and closes
// it again, so the player can open one afterwards; the clock starts once the display is open. 200
// frames in 0.1 s give 0.0005, printed as 0.50 ms.
double emptyFrame(unsigned w, unsigned h) {
    IOvSystem* system = getSystem();
    OvDisplaySettings s = windowedSettings(w, h);
    system->openDisplay(&s);
    IOvCanvas* canvas = system->getDisplay()->getContextCanvas();
    Clock::time_point t0 = Clock::now();
    const int n = 200;
    for (int i = 0; i < n; ++i) {
        canvas->begin();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        canvas->end();
    }
    double each = seconds(t0, Clock::now()) / n;
    system->closeDisplay();
    return each;
}
}  // namespace

int main(int argc, char** argv) {
    std::string jsonPath = argc > 1 ? argv[1] : "bench-capture.json";
    // These choices come before startUp(), so they already hold for whatever it starts.
    setMessageBox(unattendedBox);
    setPlatform(getHeadlessPlatform());
    setAudioOutput(OV_AUDIO_MANUAL);
    OvRunClock clock;
    clock.install();
    clock.useFixedSeed();
    if (!startUp(argc, argv)) return 1;

    nlohmann::ordered_json sizesJson = nlohmann::ordered_json::array();
    // The sizes to run, WxH after the JSON file's name; the three usual ones by default.
    std::vector<std::pair<unsigned, unsigned>> sizes;
    for (int i = 2; i < argc; ++i) {
        unsigned w = 0, h = 0;
        // Both numbers must be read and be at least 16. "800x600" is taken, while "800" (one
        // number) and "8x8" are passed over without a message; if nothing is left, the default
        // sizes run.
        if (std::sscanf(argv[i], "%ux%u", &w, &h) == 2 && w >= 16 && h >= 16) sizes.push_back({w, h});
    }
    if (sizes.empty()) sizes = {{640, 480}, {1280, 720}, {1920, 1080}};
    for (size_t k = 0; k < sizes.size(); ++k) {
        unsigned w = sizes[k].first, h = sizes[k].second;
        double floor = emptyFrame(w, h);
        // Started after emptyFrame(), so the load time does not include that display's opening and
        // closing.
        Clock::time_point t0 = Clock::now();
        OvDisplaySettings s = windowedSettings(w, h);
        clock.startFixedStep(OvRunClock::kFixedRate);
        OvPlayerApp* app = openPlayer(saltglassDemo(), clock, &s);
        if (!app) return 1;
        double load = seconds(t0, Clock::now());
        // A new Run for each size keeps the statistics of the sizes apart.
        Run run(clock);
        run.stats.setScenes(saltglassDemo().sceneNames());
        getSystem()->getMusic()->play();
        setLoopHook(Run::hook, &run);
        // The whole of run() is timed, the hook's own work included, so frames/s can come out a
        // little lower than the frame times suggest.
        Clock::time_point start = Clock::now();
        getSystem()->run();
        double total = seconds(start, Clock::now());
        // The hook holds the address of run, which goes out of scope at the end of this pass.
        setLoopHook(nullptr, nullptr);
        delete app;
        getSystem()->closeDisplay();
        getSystem()->closeMusic();

        double fps = run.stats.frameCount() / total;
        std::printf("\n%ux%u: %zu frames in %.1f s: %.0f frames/s (real time needs 60); load %.2f s\n", w, h,
                    run.stats.frameCount(), total, fps, load);
        std::printf("  empty frame (clear + end): %.2f ms; the demo's median frame is %.1f x that\n", floor * 1000,
                    run.stats.medianOfAll() / floor);
        std::fputs(run.stats.table().c_str(), stdout);
        // The size, then the run's record in the shape the player's --stats file has.
        nlohmann::ordered_json size = {
            {"width", w}, {"height", h}, {"fps", fps}, {"empty_frame_ms", floor * 1000}, {"load_s", load}};
        size.update(run.stats.record());
        sizesJson.push_back(size);
    }
    // The peak belongs to the process, so it spans all sizes and cannot be split between them.
    // Linux gives ru_maxrss in KiB: 204800 prints as 200.0.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\npeak resident memory of the whole process: %.1f MB\n", usage.ru_maxrss / 1024.0);
    nlohmann::ordered_json root = {{"sizes", sizesJson}, {"peak_rss_mb", usage.ru_maxrss / 1024.0}};
    std::string json = root.dump(2) + "\n";
    FILE* f = std::fopen(jsonPath.c_str(), "w");
    // Buffered text may reach the disk only in fclose(), so a failure there counts as a failed
    // write too.
    bool written = f && std::fputs(json.c_str(), f) >= 0;
    if (f && std::fclose(f) != 0) written = false;
    if (!written) {
        std::fprintf(stderr, "bench_capture: cannot write %s\n", jsonPath.c_str());
        shutDown();
        return 1;
    }
    std::printf("written %s\n", jsonPath.c_str());
    shutDown();
    return 0;
}
