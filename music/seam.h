// The song the output plays and, while a seek replays the demo, a second
// decoder of the same song (the cue) that the replay brings from the beginning
// to its second on the main thread, marks and all. When the seek lands the cue
// takes over: at once for a jump, or at the seam (a frame of the heard song:
// the loop's end) for the loop's way back, to the frame, so the sound goes on
// without a gap. With a real-time output the last block the replay decoded
// (the lead-in) is played first: the sound then starts at the very second the
// picture lands on, not one block later.
// Not locked: the music calls everything under its decoder's lock, except
// renderCue, which only the main thread calls and which touches nothing the
// output reads before take(). Only music/ and its tests include this.
#pragma once

#include <memory>
#include <vector>

#include "music/ahead.h"
#include "music/source.h"

class OvSeam {
public:
    // The song (owned) in place of what was there, at its beginning; no cue,
    // and no spare decoder.
    void reset(std::unique_ptr<IOvSource> song);
    // The heard song from its beginning; a cue is dropped.
    void restart();
    bool hasSong() const { return heard != nullptr; }
    // What the output plays, and what the picture follows: the cue from cue()
    // until it is heard.
    IOvSource* heardSong() const { return heard.get(); }
    IOvSource* followedSong() const { return state == IDLE ? heard.get() : cued.get(); }

    // The cue is a second decoder, kept from one seek to the next: the first
    // cue needs one given (a fresh decoder of the same song).
    bool needsSpare() const { return !spare; }
    void giveSpare(std::unique_ptr<IOvSource> song) { spare = std::move(song); }
    // Starts the cue from the song's beginning. seam < 0: the heard song falls
    // silent now (a jump); else it plays on, without its marks, up to its frame
    // seam and is silent after that until the cue is taken. keepLeadIn: the
    // last block renderCue gave is heard first when the cue takes over.
    void cue(long long seam, bool keepLeadIn);
    // The same with the cue decoded ahead (its decoder in place of the spare,
    // which stays): up to its frame renderCue hands out its marks and gives
    // silence, and its last block's samples where they fall, then decodes on.
    void cue(long long seam, bool keepLeadIn, OvDecodedAhead decoded);
    // The spare decoder, to be decoded ahead (null when there is none).
    std::unique_ptr<IOvSource> takeSpare() { return std::move(spare); }
    bool isCueing() const { return state == CUEING; }
    // Main thread, while cueing: the cue's next frames, as IOvSource::render.
    unsigned renderCue(float* stereo, unsigned frames, IOvSource::MarkSink sink, void* user);
    // The cue is where the replay landed: it takes over at the seam, or at the
    // next produce when there is none or the heard song is at or past it.
    void take();
    // The seam is given up: a taken cue takes over at the next produce (a pause
    // would otherwise hold the heard song short of it).
    void dropSeam() { seamFrame = -1; }
    // Frames the heard song plays before the taken cue takes over (0: at once).
    unsigned long long framesToSeam() const;

    // The output's frames, from the start of stereo: the heard song (its marks
    // to sink, the frame from stereo's start, only while the picture follows
    // it), the seam, the lead-in and the cue. Returns the frames written; the
    // caller fills the rest with silence.
    unsigned produce(float* stereo, unsigned frames, IOvSource::MarkSink sink, void* user);

private:
    enum State { IDLE, CUEING, TAKEN };
    // The heard song renders into stereo at frame at of the caller's buffer.
    unsigned renderHeard(float* stereo, unsigned frames, unsigned at, IOvSource::MarkSink sink, void* user);
    bool seamReached() const { return seamFrame < 0 || heardEnded || heardFrames >= static_cast<unsigned long long>(seamFrame); }
    void switchToCue();
    void startCue(long long seam, bool keepLeadIn);

    std::unique_ptr<IOvSource> heard, cued, spare;
    State state = IDLE;
    long long seamFrame = -1;
    unsigned long long heardFrames = 0;  // decoded since the heard song's beginning
    unsigned long long cuedFrames = 0;
    bool heardEnded = false;
    bool cueEnded = false;
    bool keepLeadIn = false;
    std::vector<float> leadIn;  // the cue's last block, while cueing
    size_t leadInAt = 0;        // frames of it played since the cue took over
    OvDecodedAhead ahead;       // the cue's marks and last block up to its frame, when decoded ahead
    size_t aheadMark = 0;       // the next of its marks to hand out
};
