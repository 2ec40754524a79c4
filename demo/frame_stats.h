// Frame times of a run, by the scene on screen: how many frames were drawn, how
// many missed the display's refresh, and per scene the median, 99th percentile
// and longest frame and the longest frame within three frames of an effect's
// creation. The capture benchmark and the player's --stats file share this shape.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <string>
#include <vector>

// The scene on screen, as its index in demoSceneNames(): the last of the score's
// effects that is alive, in the order they first appear, or "black" (0) before
// the first.
size_t demoCurrentScene();
// Every scene name in that order, "black" first.
const std::vector<std::string>& demoSceneNames();

class DemoFrameStats {
public:
    // A frame that missed its refresh took longer than one and a half periods.
    explicit DemoFrameStats(double refreshHz = 60) : refreshHz(refreshHz > 0 ? refreshHz : 60) {}
    // One frame of that many seconds, showing scene; with the GL calls it made
    // (all, and those setting recorded state) and the state calls the records
    // saved, where they were counted.
    void add(double seconds, size_t scene, double glCalls = -1, double glStateCalls = -1, double savedCalls = -1);
    // A frame drawn now: the time since the previous call, less the seconds the
    // presentation slept to keep to the refresh, against the scene on screen
    // (the first call only starts the clock).
    void frameDrawn(double pacingWait = 0);

    void setRefresh(double hz) {
        if (hz > 0) refreshHz = hz;
    }
    size_t frameCount() const { return frames.size(); }
    size_t missed() const;
    double refresh() const { return refreshHz; }
    // The whole record: frames, seconds (from the first frame drawn to the
    // last), missed, refresh_hz and, per scene, frames, median_ms, p99_ms,
    // max_ms and create_ms (and the GL call figures where counted).
    nlohmann::ordered_json record() const;
    // The same as indented JSON text.
    std::string toJson() const;
    // The median frame over all scenes, seconds.
    double medianOfAll() const;
    // The same per scene, one line each, for a terminal.
    std::string table() const;

    struct SceneFigures {
        std::string name;
        size_t frames;
        double median, p99, max, create;  // seconds
        double glCalls, glStateCalls, savedCalls;  // per frame; negative when not counted
    };
    std::vector<SceneFigures> scenes() const;

private:
    double refreshHz;
    struct Frame {
        double seconds;
        size_t scene;  // in demoSceneNames()
        bool created;  // a new scene began with this frame
        double calls, stateCalls, savedCalls;
    };
    std::vector<Frame> frames;
    std::chrono::steady_clock::time_point last{};
    bool started = false;
    double elapsed = 0;  // from the first frame drawn to the last, sleeps included
};
