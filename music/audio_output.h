// Where rendered music goes: an SDL audio device (44100 Hz stereo float, a short
// buffer so signals reach the screen within about a frame of being heard), or,
// where no device opens, a silent thread that consumes samples on absolute
// deadlines at exactly the real-time rate. Only music/ includes this.
#pragma once

#include <atomic>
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

private:
    static void deviceCallback(void* user, unsigned char* stream, int bytes);
    void silentLoop();

    Pull pull;
    void* user;
    unsigned device = 0;
    bool silent = false;
    std::recursive_mutex silentLock;
    std::thread silentThread;
    std::atomic<bool> running{false};
};
