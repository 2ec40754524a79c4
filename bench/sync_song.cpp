// The module bench/sync.sh plays: a click of sound on the same row as a mark that
// turns the demo's background to another colour, every 16 rows (1.92 s), eight
// times, then the quit mark. The background starts its half-second fade on the
// mark's frame and the click starts on the mark's first sample, so the two can be
// timed against each other from outside the program. Usage: sync_song OUT.xm
#include <cmath>
#include <cstdio>

#include "tools/xm/xm_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sync_song OUT.xm\n");
        return 2;
    }
    XmSong song;
    song.name = "sync";
    song.channels = 2;
    song.speed = 6;
    song.bpm = 125;
    // A 1 kHz burst at full level, 30 ms long: an onset sharp to the sample.
    XmInstrument click;
    click.name = "click";
    for (int i = 0; i < 1323; ++i) click.sample.push_back(static_cast<int16_t>(30000 * std::sin(i * 2 * M_PI / 44.1)));
    song.instruments.push_back(click);
    const unsigned events = 8, spacing = 16;
    XmPattern p(events * spacing + 8, 2);
    for (unsigned k = 0; k < events; ++k) {
        unsigned row = 8 + k * spacing;
        p.at(row, 0).note = 49;  // C-4: the sample at its own rate
        p.at(row, 0).instrument = 1;
        p.at(row, 1).effect = xmEffect('Z');
        p.at(row, 1).parameter = k % 2 ? 1 : 4;  // black, then pale yellow, in turn
    }
    p.at(p.rows - 1, 1).effect = xmEffect('Z');
    p.at(p.rows - 1, 1).parameter = 0;
    song.patterns.push_back(p);
    song.orders = {0};
    std::vector<unsigned char> bytes = writeXm(song);
    FILE* out = std::fopen(argv[1], "wb");
    bool ok = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out) ok = std::fclose(out) == 0 && ok;
    return ok ? 0 : 1;
}
