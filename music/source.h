// What the music plays: a decoder that renders stereo float frames at
// OV_SAMPLE_RATE on whichever thread asks. Only music/ includes this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "music/music.h"

class IOvSource {
public:
    // Receives the parameter of each Zxx the source plays, on the rendering thread,
    // with the frame of the render call (from 0) where its row begins.
    using MarkSink = void (*)(void* user, unsigned char parameter, unsigned frame);

    virtual ~IOvSource() = default;
    // Renders up to frames frames; fewer at the end of the music. The caller fills
    // the rest with silence.
    virtual unsigned render(float* stereo, unsigned frames, MarkSink sink, void* user) = 0;
    // Back to the beginning.
    virtual void restart() = 0;
    virtual unsigned getTimeMs() = 0;
    // The whole music's length.
    virtual unsigned getLengthMs() = 0;
    // False when the source cannot be moved.
    virtual bool setTimeMs(unsigned ms) = 0;
    // Where a module stands: order, pattern, row. False for a source without them.
    virtual bool getPosition(int&, int&, int&) { return false; }
};

// A tracker module from memory, or null when libopenmpt does not take the bytes.
std::unique_ptr<IOvSource> openModuleSource(const unsigned char* data, size_t size);
// The map of a module from memory (see IOvSongMap), or null for anything else.
std::unique_ptr<IOvSongMap> openSongMap(const unsigned char* data, size_t size);
// A sampled stream (WAV, FLAC, Ogg Vorbis, MP3...) from memory, decoded whole;
// null when libsndfile does not take the bytes.
std::unique_ptr<IOvSource> openStreamSource(const unsigned char* data, size_t size);
// True when the run-time libopenmpt is the version the program was built against.
bool isDecoderVersionExpected();

// XM pattern cells whose effect is Z get effect and parameter 0 in place, so the
// module plays exactly as it would without them. Returns how many were blanked; a
// damaged file is left as it is from the first bad pattern on.
unsigned blankXmMarks(unsigned char* data, size_t size);
