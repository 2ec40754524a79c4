// A writer of FastTracker 2 extended modules (XM 1.04): channels, patterns of
// cells, orders, and instruments with one 16-bit sample each. The generator
// composes the demo's music with it; tests build small modules with it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Effect numbers as XM stores them: 0-9 and A-F are 0-15, G is 16 ... Z is 35.
constexpr uint8_t xmEffect(char letter) {
    return letter >= '0' && letter <= '9' ? uint8_t(letter - '0') : uint8_t(letter - 'A' + 10);
}

// A note is 1 (C-0) to 96 (B-7); 97 releases the key. Volume 0 means none; the
// volume column holds 0x10 + 0..64 to set a volume.
struct XmCell {
    uint8_t note = 0;
    uint8_t instrument = 0;
    uint8_t volume = 0;
    uint8_t effect = 0;
    uint8_t parameter = 0;
    bool empty() const { return !note && !instrument && !volume && !effect && !parameter; }
};

struct XmPattern {
    XmPattern(unsigned rows_, unsigned channels_) : rows(rows_), channels(channels_), cells(rows_ * channels_) {}
    XmCell& at(unsigned row, unsigned channel) { return cells[row * channels + channel]; }
    const XmCell& at(unsigned row, unsigned channel) const { return cells[row * channels + channel]; }
    unsigned rows;
    unsigned channels;
    std::vector<XmCell> cells;
};

struct XmEnvelopePoint {
    uint16_t tick;
    uint16_t value;  // 0..64
};

struct XmInstrument {
    std::string name;
    std::vector<int16_t> sample;  // mono 16-bit
    uint32_t loopStart = 0;       // in samples
    uint32_t loopLength = 0;      // 0: no loop
    uint8_t volume = 64;
    int8_t finetune = 0;
    int8_t relativeNote = 0;      // semitones added to every note
    uint8_t panning = 128;
    std::vector<XmEnvelopePoint> volumeEnvelope;  // empty: none
    int volumeSustain = -1;                       // point index, -1: none
    uint16_t fadeout = 0;
};

struct XmSong {
    std::string name;
    std::string tracker = "Olvaren XM writer";
    unsigned channels = 4;
    unsigned speed = 6;
    unsigned bpm = 125;
    unsigned restart = 0;
    std::vector<uint8_t> orders;
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

// The module's bytes. Cells are packed the usual way (a mask byte for cells that
// are not full).
std::vector<unsigned char> writeXm(const XmSong& song);

// A song of one pattern, for tests: rows rows on channels channels, a short
// click instrument, and a Zxx mark of each (row, value) on the last channel.
XmSong markedSong(unsigned rows, unsigned channels, const std::vector<std::pair<unsigned, uint8_t>>& marks);
