// The cue decoded ahead on a thread of its own.
#include "music/ahead.h"

#include <algorithm>

void OvAhead::start(std::unique_ptr<IOvSource> song, unsigned long long frames, unsigned blockFrames) {
    // Refused while a song is still held. The song is taken by value, so a refused one is
    // destroyed on return.
    if (holdsSong() || !song || blockFrames == 0) return;
    made = OvDecodedAhead();
    made.song = std::move(song);
    target = frames;
    block = blockFrames;
    stopping = false;
    thread = std::thread(&OvAhead::run, this);
}

void OvAhead::keepMark(void* self, unsigned char parameter, unsigned frame) {
    OvAhead* ahead = static_cast<OvAhead*>(self);
    // The frame counts from the start of the current block: 10 in the block starting at 2048 is
    // kept as 2058.
    ahead->made.marks.push_back({ahead->blockStart + frame, parameter});
}

void OvAhead::run() {
    IOvSource* song = made.song.get();
    song->restart();
    std::vector<float> samples(block * 2ull);
    unsigned last = 0;  // the frames of the last block decoded
    // The flag is read between blocks, so stop() waits for the one being decoded. Each block
    // overwrites the samples before it.
    for (blockStart = 0; blockStart < target && !stopping; blockStart += block) {
        unsigned frames = static_cast<unsigned>(std::min<unsigned long long>(block, target - blockStart));
        last = song->render(samples.data(), frames, keepMark, this);
        made.frames = blockStart + last;
        if (last < frames) {
            made.ended = true;
            break;
        }
    }
    made.lastBlock.assign(samples.begin(), samples.begin() + last * 2);
}

OvDecodedAhead OvAhead::finish() {
    if (thread.joinable()) thread.join();
    OvDecodedAhead done = std::move(made);
    // Moving leaves plain fields such as frames unchanged, so they are reset for the next start().
    made = OvDecodedAhead();
    return done;
}

std::unique_ptr<IOvSource> OvAhead::stop() {
    stopping = true;
    return finish().song;
}
