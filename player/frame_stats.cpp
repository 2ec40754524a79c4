/*
 * Stores one entry per frame and works out the figures only when asked. A live frame's time comes
 * from OvFrameClock, frameShown finds its scene through the effect manager, and add appends it.
 * scenes() then groups the entries for both the JSON record and the table. Scenes are held as
 * indices into sceneNames, so the names should be set before frames are added.
 */
#include "player/frame_stats.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

#include "system/effect.h"
#include "system/system.h"

namespace {
// Nearest rank, without interpolation, on a sorted copy, so the caller's order survives. With 4
// values and p 0.5 the index is int(1.5 + 0.5) = 2, the upper of the two middle values.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}
}  // namespace

size_t OvFrameStats::sceneOnScreen() const {
    size_t scene = 0;
    IOvEffect* effects = getSystem() ? getSystem()->getEffect() : nullptr;
    if (!effects) return scene;
    // No early exit: when two scenes' effects overlap, the one later in the names wins.
    for (size_t i = 1; i < sceneNames.size(); ++i) {
        if (effects->findEffect(sceneNames[i].c_str())) scene = i;
    }
    return scene;
}

// At 60 Hz the limit is 25 ms: a 20 ms frame passes, a 33 ms one is missed. A rate of zero or
// below counts as 60.
bool ovFrameMissed(double seconds, double refreshHz) { return seconds > 1.5 / (refreshHz > 0 ? refreshHz : 60); }

bool OvFrameClock::frameShown(double pacingWait, double& seconds, double& slept) {
    auto now = std::chrono::steady_clock::now();
    bool timed = started;
    if (timed) {
        double since = std::chrono::duration<double>(now - last).count();
        // Of 16 ms since the last frame with 10 ms slept, 6 ms are the frame's own. A reported
        // wait longer than the interval gives 0, and slept is cut to the interval, so the two
        // still add up to it.
        seconds = std::max(0.0, since - pacingWait);
        slept = since - seconds;
    }
    started = true;
    last = now;
    return timed;
}

void OvFrameStats::add(double seconds, size_t scene, double glCalls, double glStateCalls, double saved) {
    // The run's first frame has no predecessor and is not marked as created.
    bool created = !frames.empty() && frames.back().scene != scene;
    frames.push_back({seconds, scene, created, 0, elapsed, glCalls, glStateCalls, saved});
    elapsed += seconds;
}

void OvFrameStats::frameShown(double seconds, double slept, double frameRefreshHz) {
    add(seconds, sceneOnScreen());
    frames.back().refreshHz = frameRefreshHz;
    // Added after add() has stored the frame's start, so the sleep shifts only the frames that
    // follow.
    elapsed += slept;
    setRefresh(frameRefreshHz);
}

size_t OvFrameStats::missed() const {
    return static_cast<size_t>(
        std::count_if(frames.begin(), frames.end(), [this](const Frame& f) { return missedRefresh(f); }));
}

std::vector<OvFrameStats::SceneFigures> OvFrameStats::scenes() const {
    std::vector<SceneFigures> out;
    for (size_t scene = 0; scene < sceneNames.size(); ++scene) {
        std::vector<double> t;
        double spike = 0, callSum = 0, stateSum = 0, savedSum = 0;
        bool counted = true;
        for (size_t i = 0; i < frames.size(); ++i) {
            const Frame& f = frames[i];
            if (f.scene != scene) continue;
            t.push_back(f.seconds);
            // One uncounted frame (-1) makes the whole scene's call figures -1, since its sums
            // would mix in the marker.
            counted = counted && f.calls >= 0;
            callSum += f.calls;
            stateSum += f.stateCalls;
            savedSum += f.savedCalls;
            bool nearCreate = false;
            // Looks back over the run's frames, whatever their scene: a creation at frame 10
            // covers frames 10 to 13. The test on i keeps the unsigned subtraction from wrapping.
            for (size_t j = i >= 3 ? i - 3 : 0; j <= i; ++j) nearCreate = nearCreate || frames[j].created;
            if (nearCreate) spike = std::max(spike, f.seconds);
        }
        // Scenes that were never shown get no entry, which also keeps n above zero.
        if (t.empty()) continue;
        double n = static_cast<double>(t.size());
        out.push_back({sceneNames[scene], t.size(), percentile(t, 0.5), percentile(t, 0.99),
                       percentile(t, 1.0), spike, counted ? callSum / n : -1, counted ? stateSum / n : -1,
                       counted ? savedSum / n : -1});
    }
    return out;
}

namespace {
nlohmann::ordered_json sceneObject(const std::vector<OvFrameStats::SceneFigures>& scenes) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& s : scenes) {
        out[s.name] = {{"frames", s.frames},       {"median_ms", s.median * 1000}, {"p99_ms", s.p99 * 1000},
                       {"max_ms", s.max * 1000}, {"create_ms", s.create * 1000}};
        if (s.glCalls >= 0) {
            out[s.name]["gl_calls_per_frame"] = s.glCalls;
            out[s.name]["gl_state_calls_per_frame"] = s.glStateCalls;
            if (s.savedCalls >= 0) out[s.name]["gl_state_calls_saved_per_frame"] = s.savedCalls;
        }
    }
    return out;
}
}  // namespace

double OvFrameStats::medianOfAll() const {
    std::vector<double> t;
    // Pools the frames, so long scenes weigh more than short ones.
    for (const Frame& f : frames) t.push_back(f.seconds);
    return percentile(t, 0.5);
}

std::string OvFrameStats::toJson() const { return record().dump(2) + "\n"; }

nlohmann::ordered_json OvFrameStats::record() const {
    nlohmann::ordered_json root;
    root["frames"] = frames.size();
    root["seconds"] = elapsed;
    root["missed"] = missed();
    nlohmann::ordered_json late = nlohmann::ordered_json::array();
    for (const Frame& f : frames) {
        if (!missedRefresh(f)) continue;
        // An index beyond the names is reported under the first scene.
        const std::string& scene = f.scene < sceneNames.size() ? sceneNames[f.scene] : sceneNames[0];
        late.push_back({{"at_s", f.at}, {"scene", scene}, {"ms", f.seconds * 1000}});
    }
    root["missed_frames"] = late;
    root["refresh_hz"] = refreshHz;
    root["audio_latency_ms"] = audioLatency * 1000;
    root["scenes"] = sceneObject(scenes());
    return root;
}

std::string OvFrameStats::table() const {
    std::string out;
    char line[200];
    std::snprintf(line, sizeof line, "  %-8s %7s %8s %8s %8s %10s %18s %9s\n", "scene", "frames", "median", "p99",
                  "max", "at create", "", "GL calls");
    out += line;
    for (const SceneFigures& s : scenes()) {
        char calls[64] = "";
        if (s.glCalls >= 0) {
            std::snprintf(calls, sizeof calls, " %7.0f (%.0f state, %.0f saved)", s.glCalls, s.glStateCalls,
                          std::max(0.0, s.savedCalls));
        }
        // The ratio sets the slowest frame near a creation against the median: 12 ms over 4 ms
        // prints 3.0x, and a zero median prints 0.0x.
        std::snprintf(line, sizeof line, "  %-8s %7zu %6.2fms %6.2fms %6.2fms %6.2fms (%4.1fx median)%s\n",
                      s.name.c_str(), s.frames, s.median * 1000, s.p99 * 1000, s.max * 1000, s.create * 1000,
                      s.median > 0 ? s.create / s.median : 0.0, calls);
        out += line;
    }
    return out;
}
