// Implementation of the music; only music/ and its tests include this.
#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "core/holder.h"
#include "core/list.h"
#include "core/server.h"
#include "music/audio_output.h"
#include "music/music.h"
#include "music/mutex.h"
#include "music/seam.h"
#include "music/source.h"

struct OvMusicSignal : OvListItem<OvMusicSignal> {
    // The stamp of a mark that has no sound to wait for.
    static constexpr double kDueAtOnce = -std::numeric_limits<double>::infinity();
    OvMusicSignal(unsigned char v, double heard) : value(v), heardAt(heard) {}
    unsigned char value;
    // When its frame is heard, on the clock the timer reads (readClock).
    double heardAt;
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
    double getLength() override;
    bool getPosition(int& order, int& pattern, int& row) override;
    bool setTime(float seconds) override;
    void render(float* stereo, unsigned frames) override;
    bool replace(const unsigned char* data, size_t size) override;
    double getOutputLatency() override;
    void cue(double seam, unsigned long long frames) override;
    void prepareCue(unsigned long long frames, unsigned block) override;
    double takeCue() override;
    IOvSongMap* getSongMap() override;

    bool receive(IOvMessage* message) override;

    // The opening sequence; false after one report.
    bool open(IOvStream* stream, const char* name);

private:
    void release();
    // Renders on the audio thread (or the caller's, for manual output), each
    // mark handed to sink.
    void produce(float* stereo, unsigned frames, IOvSource::MarkSink sink);
    static void pullAudio(void* user, float* stereo, unsigned frames);
    // The marks of the output's pulls wait until their frame is heard; those
    // decoded on the calling thread are due at once.
    static void onHeardZxx(void* user, unsigned char parameter, unsigned frame);
    static void onRenderedZxx(void* user, unsigned char parameter, unsigned frame);
    void record(unsigned char parameter, double heardAt);
    void lockDecoder();
    void unlockDecoder();
    // A decoder of the song's bytes: a module, else a sampled stream; null when neither takes them.
    static std::unique_ptr<IOvSource> openSource(const std::vector<unsigned char>& bytes, bool& module);

    bool playing = false;
    bool paused = false;
    std::vector<unsigned char> data;  // the whole file; the decoder plays from a copy of its own
    OvSeam seam;                      // the heard song and a seek's cue; under the decoder's lock
    bool isModule = false;
    std::unique_ptr<IOvSongMap> map;  // made when first asked for; main thread
    // The cue decoded ahead and what it is to be; main thread.
    OvAhead ahead;
    unsigned long long aheadFrames = 0;
    unsigned aheadBlock = 0;
    // Starts decoding the cue ahead when one is wanted and a decoder is free.
    void decodeAhead();
    // The decoder being decoded ahead back as the spare (for a cue of other frames).
    void stopAhead();
    std::unique_ptr<OvAudioPlayer> player;  // null for manual output
    OvList<OvMusicSignal> signals;          // oldest first; guarded by mutex
    OvHolder<IOvMutex> mutex;
};
