// The run's time, made in one place. The system's timer reads this clock once it
// is installed, and it runs in one of two ways:
// - real time: a clock that goes on by itself (the high-resolution counter
//   unless another is given), moved so it continues from where the last fixed
//   stretch stopped, and running the music's delay behind it;
// - fixed steps: frame n of the stretch is at n / fps seconds of the demo, and
//   each step decodes the music for its frame on the calling thread, in
//   lock-step: samples n * OV_SAMPLE_RATE / fps up to (n + 1) * OV_SAMPLE_RATE
//   / fps. The capture tool, a seek's unseen replay and the benchmark step time
//   this way.
// It also holds the random seed the run starts its effects with.
#pragma once

#include <mutex>
#include <thread>
#include <vector>

#include "core/timer.h"

class OvRunClock : public IOvClockSource {
public:
    // Fixed-step time reads from this origin on, as a real clock reads far from 0.
    static constexpr double kOrigin = 1000.0;
    // The seed of a run whose picture must be the capture tool's.
    static const unsigned kFixedSeed = 1;
    // The rate of fixed steps, frames a second, unless one is asked for: the
    // capture's default and every seek's, so that both draw the same pictures.
    static const unsigned kFixedRate = 60;

    // Real time from the given clock (not owned; null: the counter). The seed is
    // the time of day until a fixed one is asked for.
    explicit OvRunClock(IOvClockSource* realTime = nullptr);
    // Gives the timer back the clock it read before install().
    ~OvRunClock() override;
    OvRunClock(const OvRunClock&) = delete;
    OvRunClock& operator=(const OvRunClock&) = delete;

    // Makes this the clock the system's timer reads.
    void install();
    // Any thread: the music's output stamps with it the moment each mark is heard.
    double now() override;

    // From here on fixed steps of 1 / fps s (0: kFixedRate), from the demo's
    // second 0: the next step is frame 0. The caller sets the system's time to 0.
    void startFixedStep(unsigned fps);
    bool isFixedStep() const { return fixed; }
    // The frame the next step makes (0 first) and its second of the demo.
    unsigned long long nextFrame() const { return frame; }
    double nextSeconds() const { return static_cast<double>(frame) / fps; }
    // Moves the time to the next frame and decodes that frame's music (silence
    // when no music is open); the samples stay until the next step.
    void step();
    // The frame the last step made (0 for the first) and its samples.
    unsigned long long lastFrame() const { return frame - 1; }
    double lastSeconds() const { return static_cast<double>(frame - 1) / fps; }
    const std::vector<float>& samples() const { return audio; }
    unsigned sampleFrames() const { return static_cast<unsigned>(audio.size() / 2); }
    // Real time from here on, going on from the fixed time where it stands:
    // held there, on top of the sound's delay, for hold seconds more (the time
    // until the sound of that moment goes to the output).
    void continueInRealTime(double hold = 0);
    // Real time runs the sound's delay behind the clock it reads: the time the
    // music decoded now takes to be heard, so the demo's time is the sound's.
    // It never goes back: a longer delay holds the time still until it is made
    // up. The clock asks the system's music for the delay
    // (IOvMusic::getOutputLatency; 0 without music), or the source given here
    // (a test's), at each reading on the thread that made it, which opens and
    // closes the music; readings on other threads use the last answer.
    using DelaySource = double (*)(void* user);
    void setDelaySource(DelaySource source, void* user);

    unsigned seed() const { return randomSeed; }
    void useFixedSeed() { randomSeed = kFixedSeed; }
    // Starts the system's random numbers (core/random.h) from the run's seed.
    void seedRandom() const;

private:
    double realNow();
    double askDelay();

    IOvClockSource* realTime;
    IOvClockSource* previous = nullptr;
    bool installed = false;
    const std::thread::id maker = std::this_thread::get_id();
    DelaySource delaySource = nullptr;  // null: the system's music
    void* delayUser = nullptr;
    // What now() reads, written on the maker's thread; never held while the
    // music decodes (the audio thread reads the clock under the decoder's lock).
    std::mutex lock;
    bool fixed = false;
    unsigned fps = kFixedRate;
    unsigned long long frame = 0;    // the next step's
    unsigned long long decoded = 0;  // samples of the stretch decoded so far
    double virtualSeconds = kOrigin;
    double offset = 0;  // real time: added to the real clock
    double soundDelay = 0;
    double lastReal = 0;  // the last real time given
    std::vector<float> audio;
    unsigned randomSeed;
};
