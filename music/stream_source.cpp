// Sampled streams through libsndfile, decoded whole at load so that time and
// seek are exact (libsndfile seeks Ogg Vorbis inexactly).
#include <sndfile.h>

#include <cstring>
#include <vector>

#include "music/source.h"

namespace {
// libsndfile reads the caller's bytes through this cursor and the callbacks below; at stays
// between 0 and size, so size - at is never negative.
struct Memory {
    const unsigned char* data;
    sf_count_t size;
    sf_count_t at;
};

sf_count_t memoryLength(void* user) { return static_cast<Memory*>(user)->size; }
// A target outside the bytes gives -1 and leaves at where it was. The end itself is allowed, and a
// read there returns 0.
sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
    Memory* m = static_cast<Memory*>(user);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->at : m->size;
    sf_count_t to = base + offset;
    if (to < 0 || to > m->size) return -1;
    m->at = to;
    return m->at;
}
sf_count_t memoryRead(void* out, sf_count_t count, void* user) {
    Memory* m = static_cast<Memory*>(user);
    sf_count_t take = std::min(count, m->size - m->at);
    if (take <= 0) return 0;
    std::memcpy(out, m->data + m->at, static_cast<size_t>(take));
    m->at += take;
    return take;
}
sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t memoryTell(void* user) { return static_cast<Memory*>(user)->at; }

class StreamSource : public IOvSource {
public:
    explicit StreamSource(std::vector<float> pcm_) : pcm(std::move(pcm_)) {}

    // Copies from position, which never passes total: near the end the count shrinks, then stays 0
    // until restart or setTimeMs moves back. The sink is not called, so a sampled stream gives no
    // marks.
    unsigned render(float* stereo, unsigned frames, MarkSink, void*) override {
        size_t total = pcm.size() / 2;
        size_t take = position < total ? std::min<size_t>(frames, total - position) : 0;
        std::memcpy(stereo, pcm.data() + position * 2, take * 2 * sizeof(float));
        position += take;
        return static_cast<unsigned>(take);
    }
    void restart() override { position = 0; }
    unsigned getLengthMs() override { return static_cast<unsigned>(pcm.size() / 2 * 1000 / OV_SAMPLE_RATE); }
    unsigned getTimeMs() override { return static_cast<unsigned>(position * 1000 / OV_SAMPLE_RATE); }
    bool setTimeMs(unsigned ms) override {
        size_t frame = static_cast<size_t>(ms) * OV_SAMPLE_RATE / 1000;
        // The exact end is accepted, and render then gives 0 frames; past it, position stays
        // unchanged.
        if (frame > pcm.size() / 2) return false;
        position = frame;
        return true;
    }

private:
    std::vector<float> pcm;  // stereo, at OV_SAMPLE_RATE
    size_t position = 0;     // frames
};
}  // namespace

std::unique_ptr<IOvSource> openStreamSource(const unsigned char* data, size_t size) {
    // memory and data are needed only until sf_close: the returned source owns its converted
    // samples.
    Memory memory{data, static_cast<sf_count_t>(size), 0};
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file) return nullptr;
    if (info.channels < 1 || info.samplerate < 1000 || info.frames <= 0 || info.frames > (sf_count_t(1) << 31)) {
        sf_close(file);
        return nullptr;
    }
    std::vector<float> decoded;
    std::vector<float> block(4096 * static_cast<size_t>(info.channels));
    for (;;) {
        sf_count_t got = sf_readf_float(file, block.data(), 4096);
        if (got <= 0) break;
        decoded.insert(decoded.end(), block.begin(), block.begin() + got * info.channels);
    }
    sf_close(file);
    // Counted from what was decoded, not from info.frames. Zero has to leave here, because
    // sourceFrames - 1 below would wrap.
    size_t sourceFrames = decoded.size() / static_cast<size_t>(info.channels);
    if (sourceFrames == 0) return nullptr;
    // To stereo at the output rate (linear interpolation when the rates differ).
    double step = static_cast<double>(info.samplerate) / OV_SAMPLE_RATE;
    // step is source frames per output frame: 1000 source frames give 2000 at step 0.5 and 500 at
    // step 2.
    size_t frames = static_cast<size_t>(sourceFrames / step);
    std::vector<float> pcm(frames * 2);
    int ch = info.channels;
    for (size_t i = 0; i < frames; ++i) {
        double at = i * step;
        size_t a = static_cast<size_t>(at);
        // The last source frame has no successor and is used twice: with 1000 frames and step 0.5,
        // i = 1999 gives at = 999.5, a = 999 and b = 999, not 1000.
        size_t b = std::min(a + 1, sourceFrames - 1);
        float t = static_cast<float>(at - a);
        for (int side = 0; side < 2; ++side) {
            // Mono feeds both sides; of more than two channels only the first two are heard.
            int c = ch == 1 ? 0 : side;
            float va = decoded[a * ch + c], vb = decoded[b * ch + c];
            pcm[i * 2 + side] = va + (vb - va) * t;
        }
    }
    return std::make_unique<StreamSource>(std::move(pcm));
}
