/*
 * Serialises a song held in memory into the bytes of an XM module. writeXm emits the fixed header,
 * then the patterns, then the instruments, each with its sample data right behind it. Every part
 * appends to one growing byte buffer, so the order of the calls is the file layout, and the
 * written header sizes must match the bytes that follow. markedSong builds a small song that can
 * be passed to writeXm.
 */
#include "tools/xm/xm_writer.h"

#include <algorithm>

namespace {
// Multi-byte values go out low byte first whatever the host: u16(0x0104) appends 04 01.
struct Bytes {
    std::vector<unsigned char> out;
    void u8(unsigned v) { out.push_back(static_cast<unsigned char>(v)); }
    void u16(unsigned v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    // Exactly width bytes are written: longer text is cut, shorter text is padded with zeros.
    void text(const std::string& s, size_t width) {
        for (size_t i = 0; i < width; ++i) u8(i < s.size() ? static_cast<unsigned char>(s[i]) : 0);
    }
    void zeros(size_t n) { out.insert(out.end(), n, 0); }
};

void packPattern(Bytes& b, const XmPattern& p) {
    // Packed apart from b because the header in front of the cells holds their byte count.
    Bytes data;
    for (const XmCell& c : p.cells) {
        bool full = c.note && c.instrument && c.volume && c.effect && c.parameter;
        if (full) {
            data.u8(c.note);
            data.u8(c.instrument);
            data.u8(c.volume);
            data.u8(c.effect);
            data.u8(c.parameter);
            continue;
        }
        // The high bit tells a mask from a full cell's leading note, so notes must stay below
        // 0x80. Note 49 with instrument 1 gives 0x83, 49, 1; an empty cell is the single byte
        // 0x80.
        unsigned mask = 0x80 | (c.note ? 1 : 0) | (c.instrument ? 2 : 0) | (c.volume ? 4 : 0) | (c.effect ? 8 : 0) |
                        (c.parameter ? 16 : 0);
        data.u8(mask);
        if (c.note) data.u8(c.note);
        if (c.instrument) data.u8(c.instrument);
        if (c.volume) data.u8(c.volume);
        if (c.effect) data.u8(c.effect);
        if (c.parameter) data.u8(c.parameter);
    }
    // The header's own length: 4 + 1 + 2 + 2.
    b.u32(9);
    b.u8(0);
    b.u16(p.rows);
    b.u16(static_cast<unsigned>(data.out.size()));
    b.out.insert(b.out.end(), data.out.begin(), data.out.end());
}

void writeInstrument(Bytes& b, const XmInstrument& in) {
    bool hasSample = !in.sample.empty();
    // Counts from this field itself: 29 bytes end at the sample count, 263 at the zeros before the
    // sample header.
    b.u32(hasSample ? 263 : 29);
    b.text(in.name, 22);
    b.u8(0);
    b.u16(hasSample ? 1 : 0);
    if (!hasSample) return;
    b.u32(40);
    b.zeros(96);  // every note plays sample 0
    // All twelve slots are written whatever the envelope's length, keeping later fields at fixed
    // offsets.
    for (size_t i = 0; i < 12; ++i) {
        XmEnvelopePoint p = i < in.volumeEnvelope.size() ? in.volumeEnvelope[i] : XmEnvelopePoint{0, 0};
        b.u16(p.tick);
        b.u16(p.value);
    }
    b.zeros(48);  // panning envelope
    b.u8(static_cast<unsigned>(std::min<size_t>(in.volumeEnvelope.size(), 12)));
    b.u8(0);
    b.u8(in.volumeSustain < 0 ? 0 : static_cast<unsigned>(in.volumeSustain));
    b.u8(0);
    b.u8(0);
    b.zeros(3);  // panning sustain and loop
    unsigned volumeType = in.volumeEnvelope.empty() ? 0 : (1 | (in.volumeSustain >= 0 ? 2 : 0));
    b.u8(volumeType);
    b.u8(0);
    b.zeros(4);  // vibrato
    b.u16(in.fadeout);
    b.zeros(22);
    // Sample header; lengths are in bytes.
    b.u32(static_cast<uint32_t>(in.sample.size() * 2));
    b.u32(in.loopStart * 2);
    b.u32(in.loopLength * 2);
    b.u8(in.volume);
    b.u8(static_cast<uint8_t>(in.finetune));
    b.u8((in.loopLength ? 1 : 0) | 0x10);
    b.u8(in.panning);
    b.u8(static_cast<uint8_t>(in.relativeNote));
    b.u8(0);
    b.text(in.name, 22);
    // Delta-coded 16-bit samples.
    int16_t previous = 0;
    for (int16_t s : in.sample) {
        // Differences wrap to 16 bits: 20000 to -20000 is stored as 25536, and wrapping addition
        // restores it.
        b.u16(static_cast<uint16_t>(static_cast<int16_t>(s - previous)));
        previous = s;
    }
}
}  // namespace

std::vector<unsigned char> writeXm(const XmSong& song) {
    Bytes b;
    b.text("Extended Module: ", 17);
    b.text(song.name, 20);
    b.u8(0x1A);
    b.text(song.tracker, 20);
    b.u16(0x0104);
    // Header size from this field on: 4, eight 16-bit fields, 256 orders.
    b.u32(276);
    b.u16(static_cast<unsigned>(song.orders.size()));
    b.u16(song.restart);
    b.u16(song.channels);
    b.u16(static_cast<unsigned>(song.patterns.size()));
    b.u16(static_cast<unsigned>(song.instruments.size()));
    b.u16(1);  // linear frequencies
    b.u16(song.speed);
    b.u16(song.bpm);
    for (size_t i = 0; i < 256; ++i) b.u8(i < song.orders.size() ? song.orders[i] : 0);
    for (const XmPattern& p : song.patterns) packPattern(b, p);
    for (const XmInstrument& in : song.instruments) writeInstrument(b, in);
    return b.out;
}

XmSong markedSong(unsigned rows, unsigned channels, const std::vector<std::pair<unsigned, uint8_t>>& marks) {
    XmSong song;
    song.channels = channels;
    song.patterns.emplace_back(rows, channels);
    song.orders = {0};
    XmInstrument click;
    click.name = "click";
    click.sample = {0, 8000, 0, -8000};
    song.instruments.push_back(click);
    for (auto [row, value] : marks) {
        // Rows must be below the pattern's row count, as at() checks nothing; a repeated row keeps
        // its last value.
        XmCell& cell = song.patterns[0].at(row, channels - 1);
        cell.effect = xmEffect('Z');
        cell.parameter = value;
    }
    return song;
}
