// Where rendered music goes: an SDL audio device (OV_SAMPLE_RATE stereo float,
// a short buffer so signals reach the screen within about a frame of being
// heard), or, where no device opens, or none asks for samples within a second
// and a half of the open, a silent thread that consumes samples on absolute
// deadlines at exactly the real-time rate. The device opens on a thread of its
// own, so the caller loads the rest of its data meanwhile. Only music/ includes
// this.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class OvAudioPlayer {
public:
    // Fills stereo with frames frames; called on the audio thread.
    using Pull = void (*)(void* user, float* stereo, unsigned frames);

    OvAudioPlayer(Pull pull, void* user);
    ~OvAudioPlayer();
    // Starts opening the device (when asked), or else opens the silent output;
    // false only when neither can run. Returns at once.
    bool open(bool tryDevice = true);
    // Whether an open (this player's or an earlier one's) has not returned yet:
    // one attempt at a time, so an open meanwhile plays silently at once.
    static bool openInFlight();
    // Before the music starts: waits, until the bound after the open at most,
    // for the device to ask for samples, and otherwise goes on with the silent
    // output, which a missing device or one that never starts is said once on
    // standard error. Main thread; at once after the first call.
    void settle();
    void close();
    // Holds the audio thread off the decoder while the main thread uses it; the
    // device's thread, the silent output's and the main thread share one lock.
    void lock();
    void unlock();
    bool isSilent() const { return silent; }
    // When frame frame (from 0) of the pull in progress is heard, on the clock
    // the timer reads (readClock): when the buffer was asked for, plus the
    // frame's place in it, plus the latency the device and the sound server
    // report. The silent output asks for each buffer when it is due, and has no
    // latency. Frames decoded only to be dropped are never heard: their marks
    // are due when they were decoded. During a pull, on the thread that pulls.
    double heardAt(unsigned frame) const;
    // Seconds from the decoding of a frame until it is heard, as the device and
    // the sound server tell (0 for the silent output). Any thread.
    double outputLatency() const { return latency; }
    // The music starts or goes on from here: the device's time line (see
    // keepTime) counts from its next pull. Call between lock and unlock.
    void restartTimeLine() { consumed = 0; }
    // A device that went away (the sound server ended) or stopped asking for
    // sound for a few seconds (a frozen server) is closed without waiting on it,
    // and the silent output goes on on the device's time line. Main thread; true
    // when it did.
    bool recoverIfLost();

private:
    struct Opening;

    void startSilent();
    static void deviceCallback(void* user, unsigned char* stream, int bytes);
    void keepTime();
    // The frames the device's time line says are due by now and not yet taken.
    // Under the decoder's lock, as dropFrames, which decodes frames and drops them.
    unsigned long long framesBehind() const;
    void dropFrames(unsigned long long frames);
    void silentLoop();

    Pull pull;
    void* user;
    unsigned device = 0;
    // Shared with the thread that opens the device, which outlives the player
    // when the open hangs; null once settled without a device.
    std::shared_ptr<Opening> opening;
    std::chrono::steady_clock::time_point openedAt;
    bool silent = false;
    std::recursive_mutex decoderLock;
    std::thread silentThread;
    std::atomic<bool> running{false};
    // The device's time line, kept on the audio thread.
    std::chrono::steady_clock::time_point started;
    unsigned long long consumed = 0;
    unsigned long long dropped = 0;
    // The pull in progress: when its buffer was asked for, on the clock the
    // timer reads, how long after that its first frame is heard, and whether
    // it is heard at all. Under the decoder's lock.
    double pullAskedAt = 0;
    double pullLatency = 0;
    bool pullDropped = false;
    std::atomic<double> latency{0.0};
    // Until when the device has sound, in steady_clock ticks: the later of its
    // last request and the end of what it took, on its time line.
    std::atomic<std::chrono::steady_clock::rep> fedUntil{0};
    std::atomic<bool> inPull{false};  // a request is under way
    // When the main thread last looked for a lost device.
    std::chrono::steady_clock::time_point lastLossCheck{};
    std::vector<float> scratch;
};
