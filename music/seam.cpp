// The heard song, the cue behind it and the seam between them.
#include "music/seam.h"

#include <algorithm>
#include <cstring>

namespace {
// A mark of a render into the middle of the caller's buffer, handed on with
// its frame counted from the buffer's start.
struct Shifted {
    IOvSource::MarkSink sink;
    void* user;
    unsigned at;
    static void pass(void* self, unsigned char parameter, unsigned frame) {
        Shifted* s = static_cast<Shifted*>(self);
        s->sink(s->user, parameter, frame + s->at);
    }
};

void dropMark(void*, unsigned char, unsigned) {}
}  // namespace

void OvSeam::reset(std::unique_ptr<IOvSource> song) {
    // The old decoders go before anything they may read from.
    ahead = OvDecodedAhead();
    cued.reset();
    spare.reset();
    heard = std::move(song);
    state = IDLE;
    seamFrame = -1;
    heardFrames = 0;
    heardEnded = false;
    leadIn.clear();
    leadInAt = 0;
}

void OvSeam::restart() {
    if (state != IDLE) spare = std::move(cued);
    state = IDLE;
    seamFrame = -1;
    leadIn.clear();
    leadInAt = 0;
    if (heard) heard->restart();
    heardFrames = 0;
    heardEnded = false;
}

void OvSeam::cue(long long seam, bool lead, OvDecodedAhead decoded) {
    if (!heard || !decoded.song) return;
    // The cue before is the spare now, unless one is kept already.
    if (cued && !spare) spare = std::move(cued);
    cued = std::move(decoded.song);
    ahead = std::move(decoded);
    aheadMark = 0;
    startCue(seam, lead);
}

void OvSeam::cue(long long seam, bool lead) {
    if (!heard || (!spare && !cued)) return;
    if (!cued) cued = std::move(spare);
    cued->restart();
    ahead = OvDecodedAhead();
    startCue(seam, lead);
}

void OvSeam::startCue(long long seam, bool lead) {
    cuedFrames = 0;
    cueEnded = false;
    state = CUEING;
    seamFrame = seam;
    keepLeadIn = lead;
    leadIn.clear();
    // A lead-in still playing from the cue before is cut short.
    leadInAt = 0;
    // A jump silences the heard song now: its seam is where it stands.
    if (seam < 0) seamFrame = static_cast<long long>(heardFrames);
}

unsigned OvSeam::renderCue(float* stereo, unsigned frames, IOvSource::MarkSink sink, void* user) {
    if (state != CUEING) return 0;
    unsigned done = 0;
    if (cuedFrames < ahead.frames) {
        // Decoded ahead: its marks of these frames, silence, and where they
        // reach into its last block, that block's samples.
        done = static_cast<unsigned>(std::min<unsigned long long>(frames, ahead.frames - cuedFrames));
        for (; aheadMark < ahead.marks.size() && ahead.marks[aheadMark].frame < cuedFrames + done; ++aheadMark) {
            const OvDecodedAhead::Mark& m = ahead.marks[aheadMark];
            sink(user, m.parameter, static_cast<unsigned>(m.frame >= cuedFrames ? m.frame - cuedFrames : 0));
        }
        std::fill(stereo, stereo + done * 2, 0.0f);
        const unsigned long long lastStart = ahead.frames - ahead.lastBlock.size() / 2;
        for (unsigned long long f = std::max(cuedFrames, lastStart); f < cuedFrames + done; ++f) {
            stereo[(f - cuedFrames) * 2] = ahead.lastBlock[(f - lastStart) * 2];
            stereo[(f - cuedFrames) * 2 + 1] = ahead.lastBlock[(f - lastStart) * 2 + 1];
        }
        cuedFrames += done;
        cueEnded = cuedFrames == ahead.frames && ahead.ended;
    }
    if (done < frames && !cueEnded) {
        Shifted shifted{sink, user, done};
        unsigned more = cued->render(stereo + done * 2, frames - done, Shifted::pass, &shifted);
        cueEnded = more < frames - done;
        cuedFrames += more;
        done += more;
    }
    if (keepLeadIn) leadIn.assign(stereo, stereo + done * 2);
    return done;
}

void OvSeam::take() {
    if (state != CUEING) return;
    state = TAKEN;
    leadInAt = 0;
}

unsigned long long OvSeam::framesToSeam() const {
    if (state != TAKEN || seamReached()) return 0;
    return static_cast<unsigned long long>(seamFrame) - heardFrames;
}

void OvSeam::switchToCue() {
    spare = std::move(heard);
    heard = std::move(cued);
    heardFrames = cuedFrames;
    heardEnded = cueEnded;
    state = IDLE;
    seamFrame = -1;
    leadInAt = 0;
}

unsigned OvSeam::renderHeard(float* stereo, unsigned frames, unsigned at, IOvSource::MarkSink sink, void* user) {
    Shifted shifted{sink, user, at};
    unsigned done = heard->render(stereo + at * 2, frames, Shifted::pass, &shifted);
    heardFrames += done;
    heardEnded = heardEnded || done < frames;
    return done;
}

unsigned OvSeam::produce(float* stereo, unsigned frames, IOvSource::MarkSink sink, void* user) {
    if (!heard) return 0;
    unsigned done = 0;
    while (done < frames) {
        if (state == TAKEN && seamReached()) switchToCue();
        // (While cueing, the lead-in is the main thread's: it is read only once the cue is heard.)
        if (state == IDLE && leadInAt < leadIn.size() / 2) {
            const size_t leadInFrames = leadIn.size() / 2;
            size_t n = std::min<size_t>(frames - done, leadInFrames - leadInAt);
            std::memcpy(stereo + done * 2, leadIn.data() + leadInAt * 2, n * 2 * sizeof(float));
            leadInAt += n;
            done += static_cast<unsigned>(n);
            if (leadInAt == leadInFrames) {
                leadIn.clear();
                leadInAt = 0;
            }
            continue;
        }
        if (state == IDLE) {
            if (heardEnded) break;
            done += renderHeard(stereo, frames - done, done, sink, user);
            break;
        }
        // Cueing or taken: the heard song plays on up to the seam, its marks
        // dropped (the picture is being made again from the cue's); then silence
        // until the cue takes over.
        if (seamReached()) break;
        unsigned long long left = static_cast<unsigned long long>(seamFrame) - heardFrames;
        unsigned want = static_cast<unsigned>(std::min<unsigned long long>(frames - done, left));
        done += renderHeard(stereo, want, done, dropMark, nullptr);
    }
    return done;
}
