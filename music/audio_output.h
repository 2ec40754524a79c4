// Where rendered music goes: an SDL audio device (44100 Hz stereo float, a short
// buffer so signals reach the screen within about a frame of being heard), or,
// where no device opens, a silent thread that consumes samples on absolute
// deadlines at exactly the real-time rate. Only music/ includes this.
#pragma once

#include <atomic>
#include <chrono>
#include <vector>
#include <mutex>
#include <thread>

class OvAudioPlayer {
public:
    // Fills stereo with frames frames; called on the audio thread.
    using Pull = void (*)(void* user, float* stereo, unsigned frames);

    OvAudioPlayer(Pull pull, void* user);
    ~OvAudioPlayer();
    // Opens the device (when asked) or else the silent output; false only when
    // neither can run. A missing device is said once on standard error.
    bool open(bool tryDevice = true);
    void close();
    // Holds the audio thread off the decoder while the main thread uses it.
    void lock();
    void unlock();
    bool isSilent() const { return silent; }
    // The music starts or goes on from here: the device's time line (see
    // keepTime) counts from its next pull. Call between lock and unlock.
    void restartTimeLine() { consumed = 0; }
    // A device that went away (the sound server ended) is closed and the silent
    // output goes on from where the music stands. Main thread; true when it did.
    bool recoverIfLost();

private:
    static void deviceCallback(void* user, unsigned char* stream, int bytes);
    void keepTime();
    void silentLoop();

    Pull pull;
    void* user;
    unsigned device = 0;
    bool silent = false;
    std::recursive_mutex silentLock;
    std::thread silentThread;
    std::atomic<bool> running{false};
    // The device's time line, kept on the audio thread.
    std::chrono::steady_clock::time_point started;
    unsigned long long consumed = 0;
    unsigned long long dropped = 0;
    std::vector<float> scratch;
};
