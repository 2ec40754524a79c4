// A cue decoded ahead, for the loop's next way back: a decoder of the song
// brought from its beginning to a frame on a thread of its own while the music
// plays, a block at a time exactly as a seek's replay decodes it, its marks
// kept with the frames they came at and its last block kept as samples. A
// replay to that frame then needs no decoding: the seam hands out the marks
// block by block (OvSeam::cue). Only music/ and its tests include this.
#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "music/source.h"

struct OvDecodedAhead {
    struct Mark {
        unsigned long long frame;  // from the song's beginning
        unsigned char parameter;
    };
    std::unique_ptr<IOvSource> song;  // standing at frame frames (or at the song's end)
    unsigned long long frames = 0;
    bool ended = false;               // the song ended before frames
    std::vector<Mark> marks;
    std::vector<float> lastBlock;     // the samples of the last block decoded, which ends at frames
};

class OvAhead {
public:
    OvAhead() = default;
    ~OvAhead() { stop(); }
    OvAhead(const OvAhead&) = delete;
    OvAhead& operator=(const OvAhead&) = delete;

    // Starts decoding song (owned) from its beginning up to frame frames, block
    // frames at a time; nothing while a decoder is here already.
    void start(std::unique_ptr<IOvSource> song, unsigned long long frames, unsigned block);
    // A decoder is here: being decoded, or done and not yet taken.
    bool holdsSong() const { return thread.joinable(); }
    unsigned long long frames() const { return target; }
    // Waits for the decoding to end and hands over what it made.
    OvDecodedAhead finish();
    // Stops the decoding where it is and gives the decoder back (null when none).
    std::unique_ptr<IOvSource> stop();

private:
    void run();
    static void keepMark(void* self, unsigned char parameter, unsigned frame);

    std::thread thread;
    std::atomic<bool> stopping{false};
    unsigned long long target = 0;
    unsigned block = 0;
    unsigned long long blockStart = 0;  // the decoding thread's
    OvDecodedAhead made;                // the decoding thread's until joined
};
