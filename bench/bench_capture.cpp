// Prints (and writes as JSON) how fast the whole demo renders headless: frames
// per second at three sizes over the whole demo with per-scene median, 99th
// percentile and maximum frame times; the empty frame as the floor; the largest
// frame time just after an effect is created; load times; peak memory.
//   bench_capture [out.json]   (from the build folder, which holds data/)
#include <GL/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "context/platform.h"
#include "core/error.h"
#include "core/loop.h"
#include "core/message_box.h"
#include "core/server.h"
#include "core/timer.h"
#include "demo/demo_app.h"
#include "display/display.h"
#include "engine/engine.h"
#include "music/music.h"
#include "storage/storage.h"
#include "system/effect.h"
#include "system/system.h"

namespace {
using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double gVirtual = 1000.0;
double virtualClock() { return gVirtual; }

const char* kScenes[] = {"hyper", "organ", "pommes", "credits", "olive", "font", "lens", "greets"};

struct Run {
    unsigned fps = 60;
    unsigned long long frame = 0;
    unsigned long long samples = 0;
    Clock::time_point last;
    std::vector<double> times;        // seconds per frame
    std::vector<std::string> scenes;  // the scene shown in each frame
    std::vector<char> created;        // an effect appeared in this frame
    std::string previous;
    std::vector<float> audio;

    static void hook(void* self) { static_cast<Run*>(self)->step(); }
    void step() {
        Clock::time_point now = Clock::now();
        if (frame > 0) {
            times.push_back(seconds(last, now));
            std::string scene = "black";
            for (const char* s : kScenes) {
                if (getSystem()->getEffect()->findEffect(s)) scene = s;
            }
            created.push_back(scene != previous);
            scenes.push_back(scene);
            previous = scene;
        }
        unsigned long long until = (frame + 1) * 44100ull / fps;
        audio.resize((until - samples) * 2);
        getSystem()->getMusic()->render(audio.data(), static_cast<unsigned>(until - samples));
        samples = until;
        gVirtual = 1000.0 + static_cast<double>(frame) / fps;
        ++frame;
        last = Clock::now();
    }
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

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
    setMessageBox(unattendedBox);
    setPlatform(getHeadlessPlatform());
    setAudioOutput(OV_AUDIO_MANUAL);
    setClockSource(virtualClock);
    setFixedRandomSeed(1);
    if (!startUp(argc, argv)) return 1;

    std::string json = "{\n  \"sizes\": [\n";
    const unsigned sizes[3][2] = {{640, 480}, {1280, 720}, {1920, 1080}};
    for (int k = 0; k < 3; ++k) {
        unsigned w = sizes[k][0], h = sizes[k][1];
        double floor = emptyFrame(w, h);
        Clock::time_point t0 = Clock::now();
        OvDisplaySettings s = windowedSettings(w, h);
        DemoApp* app = openDemo(&s);
        if (!app) return 1;
        double load = seconds(t0, Clock::now());
        Run run;
        getSystem()->getMusic()->play();
        setLoopHook(Run::hook, &run);
        Clock::time_point start = Clock::now();
        getSystem()->run();
        double total = seconds(start, Clock::now());
        setLoopHook(nullptr, nullptr);
        delete app;
        getSystem()->closeDisplay();
        getSystem()->closeMusic();

        double fps = run.times.size() / total;
        std::printf("\n%ux%u: %zu frames in %.1f s: %.0f frames/s (real time needs 60); load %.2f s\n", w, h,
                    run.times.size(), total, fps, load);
        std::printf("  empty frame (clear + end): %.2f ms; the demo's median frame is %.1f x that\n", floor * 1000,
                    percentile(run.times, 0.5) / floor);
        std::printf("  %-8s %7s %8s %8s %8s %10s\n", "scene", "frames", "median", "p99", "max", "at create");
        json += "    {\"width\": " + std::to_string(w) + ", \"height\": " + std::to_string(h) +
                ", \"fps\": " + std::to_string(fps) + ", \"empty_frame_ms\": " + std::to_string(floor * 1000) +
                ", \"load_s\": " + std::to_string(load) + ", \"scenes\": {";
        std::vector<std::string> order = {"black"};
        order.insert(order.end(), std::begin(kScenes), std::end(kScenes));
        bool first = true;
        for (const std::string& scene : order) {
            std::vector<double> t;
            double spike = 0;
            for (size_t i = 0; i < run.times.size(); ++i) {
                if (run.scenes[i] != scene) continue;
                t.push_back(run.times[i]);
                bool nearCreate = false;
                for (size_t j = i >= 3 ? i - 3 : 0; j <= i; ++j) nearCreate = nearCreate || run.created[j];
                if (nearCreate) spike = std::max(spike, run.times[i]);
            }
            if (t.empty()) continue;
            double median = percentile(t, 0.5);
            std::printf("  %-8s %7zu %6.2fms %6.2fms %6.2fms %6.2fms (%.1fx median)\n", scene.c_str(), t.size(),
                        median * 1000, percentile(t, 0.99) * 1000, percentile(t, 1.0) * 1000, spike * 1000,
                        spike / median);
            json += std::string(first ? "" : ", ") + "\"" + scene + "\": {\"median_ms\": " + std::to_string(median * 1000) +
                    ", \"p99_ms\": " + std::to_string(percentile(t, 0.99) * 1000) +
                    ", \"max_ms\": " + std::to_string(percentile(t, 1.0) * 1000) +
                    ", \"create_ms\": " + std::to_string(spike * 1000) + "}";
            first = false;
        }
        json += std::string("}}") + (k < 2 ? ",\n" : "\n");
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\npeak resident memory of the whole process: %.1f MB\n", usage.ru_maxrss / 1024.0);
    json += "  ],\n  \"peak_rss_mb\": " + std::to_string(usage.ru_maxrss / 1024.0) + "\n}\n";
    if (FILE* f = std::fopen(jsonPath.c_str(), "w")) {
        std::fputs(json.c_str(), f);
        std::fclose(f);
        std::printf("written %s\n", jsonPath.c_str());
    }
    shutDown();
    return 0;
}
