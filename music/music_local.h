// Implementation of the music; only music/ and its tests include this.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "core/holder.h"
#include "core/list.h"
#include "core/server.h"
#include "music/audio_output.h"
#include "music/music.h"
#include "music/mutex.h"
#include "music/source.h"

struct OvMusicSignal : OvListItem<OvMusicSignal> {
    using Time = std::chrono::steady_clock::time_point;
    OvMusicSignal(unsigned char v, Time heard) : value(v), heardAt(heard) {}
    unsigned char value;
    // When its frame is heard; the epoch for a mark due at once.
    Time heardAt;
};

class OvMusic : public IOvMusic, public OvServerObject {
public:
    OvMusic();
    ~OvMusic() override;

    void play() override;
    void stop() override;
    void pause() override;
    void resume() override;
    bool isPlaying() override { return playing; }
    bool isPaused() override { return paused; }
    float getTime() override;
    float getLength() override;
    bool getPosition(int& order, int& pattern, int& row) override;
    bool setTime(float seconds) override;
    void render(float* stereo, unsigned frames) override;
    bool replace(const unsigned char* data, size_t size) override;
    float getOutputLatency() override;

    bool receive(IOvMessage* message) override;

    // The opening sequence; false after one report.
    bool open(IOvStream* stream, const char* name);

private:
    void release();
    // Renders on the audio thread (or the caller's, for manual output).
    void produce(float* stereo, unsigned frames);
    static void pullAudio(void* user, float* stereo, unsigned frames);
    static void onZxx(void* user, unsigned char parameter, unsigned frame);
    void lockDecoder();
    void unlockDecoder();

    bool playing = false;
    bool paused = false;
    std::vector<unsigned char> data;  // the whole file; the decoder plays from a copy of its own
    std::unique_ptr<IOvSource> source;
    bool isModule = false;
    std::unique_ptr<OvAudioPlayer> player;  // null for manual output
    OvList<OvMusicSignal> signals;          // oldest first; guarded by mutex
    // Set while the output pulls (on its thread): marks are heard with their frames.
    bool pulling = false;
    OvHolder<IOvMutex> mutex;
};
