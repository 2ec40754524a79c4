// The demo's music: a tracker module (or a sampled stream) played from memory.
// Each Zxx command the module plays is recorded on the audio thread with the
// moment its row will be heard, on the clock the timer reads (core/timer.h),
// and broadcast as OV_MSG_SIGNAL (one byte) during the first OV_MSG_UPDATE once
// it is heard, in order, newest first within one update; so each mark is drawn
// on the frame that follows its sound. Marks decoded on the calling thread
// (IOvMusic::render) have no sound to wait for and go with the next update.
#pragma once

#include <cstddef>

class IOvStream;
class IOvSongMap;

// The rate music is decoded and played at, in frames of stereo samples a
// second: the module's and the stream's decoding, the audio device, the run's
// fixed steps and the capture's WAV file.
enum { OV_SAMPLE_RATE = 44100 };

class IOvMusic {
public:
    virtual ~IOvMusic() = default;
    // Stops, then plays from the beginning.
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual bool isPlaying() = 0;
    virtual bool isPaused() = 0;
    // Seconds played (whole milliseconds).
    virtual float getTime() = 0;
    // The whole music's length in seconds (whole milliseconds).
    virtual double getLength() = 0;
    // Where a module's playing stands; false for a sampled stream.
    virtual bool getPosition(int& order, int& pattern, int& row) = 0;
    // Streams only; a module cannot be moved and returns false.
    virtual bool setTime(float seconds) = 0;
    // Renders exactly frames stereo frames (OV_SAMPLE_RATE, float) on the calling
    // thread, with the same Zxx recording as the audio thread. With the manual
    // output this is how the music advances (silence while stopped or paused).
    // With a real-time output it decodes ahead only while the music is paused,
    // which brings a playing song to a later moment, marks and all, before resume
    // continues from there; otherwise it gives silence.
    virtual void render(float* stereo, unsigned frames) = 0;
    // Takes these bytes (copied) as the song in place of the current one, as
    // createMusic would load them, without reporting anything: the song stops
    // and play() starts the new one. False leaves the current song as it was
    // (for a file that changed while the demo plays, which may not be whole).
    virtual bool replace(const unsigned char* data, size_t size) = 0;
    // Seconds from the decoding of a frame to its first being heard, as the
    // device and the sound server tell; 0 for the silent and manual outputs.
    // The run's clock runs this far behind real time (system/run_clock.h).
    virtual double getOutputLatency() = 0;

    // A seek's replay (player/seek.h) on a second decoder of the song, the cue:
    // from here render() decodes the cue from the song's beginning on the
    // calling thread, whatever the output and the pause, its marks as render's,
    // and getTime and getPosition follow it (a cue decoded ahead stands where
    // it ends from the first). Meanwhile what is heard falls
    // silent (seam < 0: a jump) or plays on, its marks no longer recorded, up
    // to second seam of the song, and is silent after that. Marks not yet
    // delivered are dropped. play() drops the cue. A cue prepared for frames
    // (see prepareCue) is taken as it is; else the cue starts decoding from the
    // beginning.
    virtual void cue(double seam, unsigned long long frames = 0) = 0;
    // The loop's next way back, readied while the music plays: a cue decoded
    // from the song's beginning up to frame frames on a thread of its own, a
    // render() of block frames at a time as the replay will ask for it, so its
    // marks fall in the same blocks. A cue() for those frames then takes it and
    // render() only hands out its marks, and its last block, up to there. It
    // is made again after each such cue, once the decoder it needs is free;
    // 0 frames stops it.
    virtual void prepareCue(unsigned long long frames, unsigned block) = 0;
    // The cue plays on from where render() brought it: at once, or when what
    // is heard reaches the seam (to the frame; at once when it is past it, or
    // paused). With a real-time output the frames render() gave last are
    // heard first, so the sound starts where the replay's last frame did.
    // Returns the seconds until the cue's first frame goes to the output.
    virtual double takeCue() = 0;
    // The module's order list and the times of its rows; null for a sampled
    // stream. It lasts until the song is replaced or the music deleted.
    virtual IOvSongMap* getSongMap() = 0;
};

// A module's order list and where its rows fall in time, for moving through
// the song by its own units. Asked of a copy of the module kept for that, never
// of the one that plays. Main thread.
class IOvSongMap {
public:
    virtual ~IOvSongMap() = default;
    virtual int getOrderCount() = 0;
    // The pattern at that entry of the order list and its rows: -1 and 0 for
    // an entry without one (a marker) or no such entry.
    virtual int getPattern(int order) = 0;
    virtual int getRowCount(int order) = 0;
    // The rows that make a beat in that entry's pattern, as the module says
    // (4 when it does not).
    virtual int getRowsPerBeat(int order) = 0;
    // The second of the song at which that row starts when the song plays from
    // its beginning; false for no such row.
    virtual bool getRowTime(int order, int row, double& seconds) = 0;
};

// Reads the whole stream (which stays the caller's) and loads it as a module, else
// as a sampled stream. Null after one "Music" report, which names the file when
// a name is given.
IOvMusic* createMusic(IOvStream* stream, const char* name = nullptr);

// The mixing level libopenmpt renders modules at, in millibel: the music's
// master gain, set with the module's own levels when it is mastered.
enum { OV_MUSIC_GAIN_MILLIBEL = 900 };

enum OvAudioOutput {
    OV_AUDIO_DEVICE,  // the sound card, or a silent real-time output when there is none
    OV_AUDIO_MANUAL,  // nothing pulls: the caller renders with IOvMusic::render
    OV_AUDIO_SILENT,  // no device is tried: a silent output at the real-time rate
};
// Chooses how music made afterwards is heard. Returns the old choice.
OvAudioOutput setAudioOutput(OvAudioOutput output);
