// Frame times of a run, by the scene on screen: how many frames were drawn, how
// many missed the display's refresh, and per scene the median, 99th percentile
// and longest frame and the longest frame within three frames of an effect's
// creation. The capture benchmark and the player's --stats file share this shape.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <string>
#include <vector>

// Whether a frame of that many seconds missed a display refreshing at refreshHz:
// it took longer than one and a half periods.
bool ovFrameMissed(double seconds, double refreshHz);

// Times the frames of a live run: each frame's own time is the time since the
// previous frame was shown, less what the presentation slept to keep to the
// refresh. After a restart (the run's start, a seek landing after its unseen
// replay) the next frame only starts the clock again.
class OvFrameClock {
public:
    void restart() { started = false; }
    // A frame shown now after the presentation slept pacingWait seconds: false
    // when it only started the clock, else its own time and the sleep.
    bool frameShown(double pacingWait, double& seconds, double& slept);

private:
    std::chrono::steady_clock::time_point last{};
    bool started = false;
};

class OvFrameStats {
public:
    // A frame that missed its refresh took longer than one and a half periods
    // of the display it was shown on (refreshHz unless the frame says).
    explicit OvFrameStats(double refreshHz = 60) : refreshHz(refreshHz > 0 ? refreshHz : 60) {}
    // The scenes frames are counted by (OvDemoDescription::sceneNames); until
    // set, every frame is "black".
    void setScenes(std::vector<std::string> names) { sceneNames = std::move(names); }
    // The scene on screen, as its index in the names: the last of them whose
    // effect is alive, or the first ("black") when none is.
    size_t sceneOnScreen() const;
    // One frame of that many seconds, showing scene; with the GL calls it made
    // (all, and those setting recorded state) and the state calls the records
    // saved, where they were counted.
    void add(double seconds, size_t scene, double glCalls = -1, double glStateCalls = -1, double savedCalls = -1);
    // A live frame timed by a OvFrameClock, against the scene on screen and
    // the refresh of the display it was shown on; the sleep counts in the run's
    // seconds, not in the frame.
    void frameShown(double seconds, double slept, double frameRefreshHz);

    void setRefresh(double hz) {
        if (hz > 0) refreshHz = hz;
    }
    // The audio output's latency the marks were held back by (seconds).
    void setAudioLatency(double seconds) { audioLatency = seconds; }
    size_t frameCount() const { return frames.size(); }
    size_t missed() const;
    double refresh() const { return refreshHz; }
    // The whole record: frames, seconds (from the first frame drawn to the
    // last), missed, missed_frames (each missed frame's start in those seconds,
    // scene and time), refresh_hz and, per scene, frames, median_ms, p99_ms,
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
    double audioLatency = 0;
    std::vector<std::string> sceneNames = {"black"};
    struct Frame {
        double seconds;
        size_t scene;  // in sceneNames
        bool created;  // a new scene began with this frame
        double refreshHz;  // of the display it was shown on; 0: the record's
        double at;         // when it began, in the record's seconds
        double calls, stateCalls, savedCalls;
    };
    // Whether the frame missed the display it was shown on.
    bool missedRefresh(const Frame& f) const { return ovFrameMissed(f.seconds, f.refreshHz > 0 ? f.refreshHz : refreshHz); }
    std::vector<Frame> frames;
    double elapsed = 0;  // from the first frame drawn to the last, sleeps included
};
