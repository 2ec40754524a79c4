// The demo's music: about three minutes and twenty seconds at 125 BPM in A minor,
// ten channels, one pattern of four bars per step of the storyboard's sections.
// Channel 9 plays no notes: it carries the Zxx marks that drive the pictures.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/generate/generate.h"
#include "tools/generate/instruments.h"

namespace {
enum Channel { CH_KICK, CH_SNARE, CH_HAT, CH_BASS, CH_PAD1, CH_PAD2, CH_PAD3, CH_LEAD, CH_ARP, CH_MARKS, CH_COUNT };
enum { ROWS = 64, BAR = 16, BEAT = 4 };
// Section levels (XM global volume, 64 is full): the shape of the whole song.
enum : uint8_t {
    kIntro = 30, kBreakdown = 30, kBreakdownHit = 38, kBreak = 34, kGroove = 48, kFull = 51, kDrive = 49, kBuild = 47,
    kChorus = 46
};
const uint8_t KEY_OFF = 97;

// Note numbers: C-4 is 49.
constexpr uint8_t note(const char* name) {
    int base = 0;
    switch (name[0]) {
    case 'C': base = 0; break;
    case 'D': base = 2; break;
    case 'E': base = 4; break;
    case 'F': base = 5; break;
    case 'G': base = 7; break;
    case 'A': base = 9; break;
    default: base = 11; break;
    }
    int i = 1;
    if (name[i] == '#') {
        ++base;
        ++i;
    }
    return static_cast<uint8_t>(1 + base + 12 * (name[i] - '0'));
}

struct Chord {
    uint8_t root;                  // bass note
    std::array<uint8_t, 3> tones;  // pad voicing
};

const Chord Am{note("A2"), {note("A3"), note("C4"), note("E4")}};
const Chord F{note("F2"), {note("A3"), note("C4"), note("F4")}};
const Chord C{note("C3"), {note("G3"), note("C4"), note("E4")}};
const Chord G{note("G2"), {note("G3"), note("B3"), note("D4")}};
const Chord E{note("E2"), {note("G#3"), note("B3"), note("E4")}};
const Chord Dm{note("D3"), {note("A3"), note("D4"), note("F4")}};
const Chord Em{note("E2"), {note("G3"), note("B3"), note("E4")}};

struct Step {
    unsigned row;
    uint8_t value;
    uint8_t length;  // rows the note is held (0: until the next)
};

class Song {
public:
    Song() {
        song.name = "Saltglass";
        song.channels = CH_COUNT;
        song.speed = 6;
        song.bpm = 125;
        song.instruments = makeInstruments();
    }

    // Starts a new pattern and plays it once.
    XmPattern& next() {
        song.patterns.emplace_back(ROWS, CH_COUNT);
        song.orders.push_back(static_cast<uint8_t>(song.patterns.size() - 1));
        return song.patterns.back();
    }

    XmSong song;
};

// The mix: how loud each instrument sits against the written note volumes. The
// drums sit under the bass and pads, so their transients leave the headroom the
// master gain needs (the notes' own volume column overrides a sample's volume).
float mixLevel(Instrument instrument) {
    switch (instrument) {
    case KICK: return 0.62f;
    case SNARE: return 0.55f;
    case CRASH: return 0.5f;
    case HAT:
    case OPEN_HAT: return 0.8f;
    default: return 1.0f;
    }
}

void put(XmPattern& p, unsigned row, Channel ch, uint8_t n, Instrument instrument, uint8_t volume = 0) {
    if (row >= ROWS) return;
    XmCell& c = p.at(row, ch);
    c.note = n;
    c.instrument = static_cast<uint8_t>(instrument);
    unsigned mixed = static_cast<unsigned>(volume * mixLevel(instrument) + 0.5f);
    c.volume = volume ? static_cast<uint8_t>(0x10 + std::max(1u, std::min(64u, mixed))) : 0;
}

void off(XmPattern& p, unsigned row, Channel ch) {
    if (row < ROWS && p.at(row, ch).note == 0) p.at(row, ch).note = KEY_OFF;
}

// A tracker effect on the cell, unless the cell already has one.
void effect(XmPattern& p, unsigned row, Channel ch, char letter, uint8_t parameter) {
    if (row >= ROWS) return;
    XmCell& c = p.at(row, ch);
    if (c.effect != 0 || c.parameter != 0) return;
    c.effect = xmEffect(letter);
    c.parameter = parameter;
}

// A volume slide in the volume column (up by rate per tick, or down when rate
// is negative), on a cell that sets no volume.
void slideVolume(XmPattern& p, unsigned row, Channel ch, int rate) {
    if (row >= ROWS || p.at(row, ch).volume != 0) return;
    p.at(row, ch).volume = static_cast<uint8_t>((rate > 0 ? 0x70 : 0x60) + std::min(15, std::abs(rate)));
}

// A mark for the pictures, on the channel that plays nothing.
// The level of a whole section: XM's global volume (0..64) from this pattern on,
// so the story has its quiet and loud parts (the intro and the breakdown some
// 8 LU under the final chorus).
void level(XmPattern& p, uint8_t globalVolume) {
    XmCell& c = p.at(0, CH_HAT);
    c.effect = xmEffect('G');
    c.parameter = globalVolume;
}

void mark(XmPattern& p, unsigned row, uint8_t signal) {
    XmCell& c = p.at(row, CH_MARKS);
    c.effect = xmEffect('Z');
    c.parameter = signal;
}

// The chord pad, its three voices spread left, centre and right. A swell starts
// quiet and rises to the volume over the first three bars; a fade rings out
// from the first bar and is gone by the fourth.
enum PadShape { STEADY, SWELL, FADE };

void pads(XmPattern& p, const std::array<Chord, 4>& chords, uint8_t volume, PadShape shape = STEADY) {
    const Channel voices[3] = {CH_PAD1, CH_PAD2, CH_PAD3};
    const uint8_t place[3] = {0x48, 0x80, 0xb8};
    for (unsigned bar = 0; bar < 4; ++bar) {
        for (int v = 0; v < 3; ++v) {
            // A voice that keeps its note is not struck again.
            bool held = bar > 0 && chords[bar].tones[v] == chords[bar - 1].tones[v];
            if (held) continue;
            uint8_t start = shape == SWELL && bar == 0 ? static_cast<uint8_t>(volume / 4) : volume;
            put(p, bar * BAR, voices[v], chords[bar].tones[v], PAD, start);
            effect(p, bar * BAR, voices[v], '8', place[v]);
        }
    }
    for (Channel voice : voices) {
        for (unsigned row = 4; row < 3 * BAR; row += 4) {
            if (shape == SWELL) slideVolume(p, row, voice, 1);
            if (shape == FADE && row >= BAR / 2) slideVolume(p, row, voice, -1);
        }
    }
}

void stabs(XmPattern& p, const std::array<Chord, 4>& chords, const std::vector<unsigned>& rows, uint8_t volume) {
    const Channel voices[3] = {CH_PAD1, CH_PAD2, CH_PAD3};
    for (unsigned row : rows) {
        const Chord& c = chords[row / BAR];
        const uint8_t place[3] = {0x58, 0x80, 0xa8};  // spread like the pad, a little narrower
        for (int v = 0; v < 3; ++v) {
            put(p, row, voices[v], static_cast<uint8_t>(c.tones[v] + 12), PLUCK, volume);
            effect(p, row, voices[v], '8', place[v]);
        }
    }
}

enum Groove { HATS_ONLY, FULL, LIGHT, HALF_TIME, DRIVING, BUILD, NO_KICK };

void drums(XmPattern& p, Groove g, bool fill) {
    for (unsigned row = 0; row < ROWS; ++row) {
        unsigned inBar = row % BAR;
        bool lastBar = row >= 3 * BAR;
        switch (g) {
        case HATS_ONLY:
            if (row % 2 == 0) put(p, row, CH_HAT, note("C4"), HAT, row % 4 ? 18 : 26);
            if (inBar == 0 && row >= 2 * BAR) put(p, row, CH_KICK, note("C4"), KICK, 28);
            break;
        case FULL:
        case DRIVING:
            if (inBar % 4 == 0) put(p, row, CH_KICK, note("C4"), KICK, 64);
            if (g == DRIVING && inBar == 14) put(p, row, CH_KICK, note("C4"), KICK, 48);
            if (inBar == 4 || inBar == 12) put(p, row, CH_SNARE, note("C4"), SNARE, 56);
            if (g == DRIVING || row % 2 == 0) {
                put(p, row, CH_HAT, note("C4"), inBar % 4 == 2 ? OPEN_HAT : HAT, row % 2 ? 24 : (inBar % 4 == 2 ? 30 : 36));
                // The driving hats swing: each off-beat sixteenth comes two ticks late.
                if (g == DRIVING && row % 2) effect(p, row, CH_HAT, 'E', 0xd2);
            }
            break;
        case LIGHT:
            if (inBar == 0 || inBar == 10) put(p, row, CH_KICK, note("C4"), KICK, 52);
            if (inBar == 4 || inBar == 12) put(p, row, CH_SNARE, note("C5"), SNARE, 30);
            if (row % 4 == 2) put(p, row, CH_HAT, note("C4"), HAT, 30);
            break;
        case HALF_TIME:
            if (inBar == 0 || inBar == 6) put(p, row, CH_KICK, note("C4"), KICK, 56);
            if (inBar == 8) put(p, row, CH_SNARE, note("C4"), SNARE, 52);
            if (row % 4 == 0) put(p, row, CH_HAT, note("C4"), HAT, 26);
            break;
        case BUILD:
            if (inBar % 4 == 0) put(p, row, CH_KICK, note("C4"), KICK, 60);
            // The snare doubles its rate bar by bar.
            {
                unsigned every = row < BAR ? 8 : row < 2 * BAR ? 4 : row < 3 * BAR ? 2 : 1;
                if (row % every == (every > 4 ? 4 : 0)) {
                    put(p, row, CH_SNARE, note("C4"), SNARE, static_cast<uint8_t>(30 + row / 3));
                }
            }
            if (row % 2 == 0) put(p, row, CH_HAT, note("C4"), HAT, 30);
            break;
        case NO_KICK:
            if (row % 4 == 2) put(p, row, CH_HAT, note("C4"), HAT, 22);
            if (inBar == 12) put(p, row, CH_SNARE, note("C5"), SNARE, 26);
            break;
        }
        if (fill && lastBar && inBar >= 12 && g != HATS_ONLY && g != NO_KICK) {
            put(p, row, CH_SNARE, note("C4"), SNARE, static_cast<uint8_t>(40 + 6 * (inBar - 12)));
        }
    }
}

enum BassStyle { ROOTS, OCTAVES, SIXTEENTHS, PULSE };

void bassline(XmPattern& p, const std::array<Chord, 4>& chords, BassStyle style) {
    for (unsigned bar = 0; bar < 4; ++bar) {
        uint8_t root = chords[bar].root;
        for (unsigned i = 0; i < BAR; ++i) {
            unsigned row = bar * BAR + i;
            switch (style) {
            case ROOTS:
                if (i == 0 || i == 6 || i == 10) put(p, row, CH_BASS, root, BASS, 48);
                if (i == 4 || i == 8 || i == 14) off(p, row, CH_BASS);
                break;
            case OCTAVES:
                if (i % 2 == 0) put(p, row, CH_BASS, static_cast<uint8_t>(root + (i % 4 == 2 ? 12 : 0)), BASS, i % 4 ? 40 : 52);
                else off(p, row, CH_BASS);
                break;
            case SIXTEENTHS:
                put(p, row, CH_BASS, static_cast<uint8_t>(root + (i == 14 ? 7 : i == 15 ? 12 : 0)), BASS, i % 4 ? 34 : 50);
                break;
            case PULSE:
                if (i % 4 == 0) put(p, row, CH_BASS, root, BASS, 44);
                if (i % 4 == 3) off(p, row, CH_BASS);
                break;
            }
        }
    }
}

// A tune: long notes get a vibrato once they have sounded a little; with glide,
// a note that follows straight on from the one before rises or falls into it
// (tone portamento) instead of being struck.
void melody(XmPattern& p, Channel ch, Instrument instrument, const std::vector<Step>& steps, uint8_t volume,
            bool glide = false) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        put(p, s.row, ch, s.value, instrument, volume);
        bool legato = i > 0 && steps[i - 1].row + steps[i - 1].length == s.row;
        if (glide && legato) effect(p, s.row, ch, '3', 0x20);
        if (s.length) off(p, s.row + s.length, ch);
        if (s.length >= 6) {
            for (unsigned row = s.row + 3; row < s.row + s.length; ++row) effect(p, row, ch, '4', 0x34);
        }
    }
}

// The main theme: four bars over Am F C G.
std::vector<Step> theme(bool answer) {
    std::vector<Step> a = {{0, note("E5"), 6},  {6, note("D5"), 2},  {8, note("C5"), 4},  {12, note("D5"), 4},
                           {16, note("E5"), 6}, {22, note("G5"), 2}, {24, note("A5"), 6}, {30, note("G5"), 2},
                           {32, note("E5"), 8}, {40, note("D5"), 4}, {44, note("C5"), 4}, {48, note("D5"), 10},
                           {58, note("B4"), 4}};
    if (answer) {
        a[10] = {40, note("G5"), 4};
        a[11] = {44, note("E5"), 4};
        a[12] = {48, note("D5"), 12};
        a.pop_back();
    }
    return a;
}

void arpeggio(XmPattern& p, const std::array<Chord, 4>& chords, uint8_t volume) {
    const int pattern[8] = {0, 1, 2, 1, 2, 0, 1, 2};
    for (unsigned row = 0; row < ROWS; row += 2) {
        const Chord& c = chords[row / BAR];
        uint8_t n = static_cast<uint8_t>(c.tones[pattern[(row / 2) % 8]] + 12 + ((row / 2) % 8 >= 4 ? 12 : 0));
        put(p, row, CH_ARP, n, PLUCK, volume);
    }
}

// A chiptune voice: one note a bar, the tracker's arpeggio effect running it
// through its chord (minor or major) on every tick.
void chipChords(XmPattern& p, const std::array<Chord, 4>& chords, uint8_t volume) {
    for (unsigned bar = 0; bar < 4; ++bar) {
        const Chord& c = chords[bar];
        bool minor = false;  // a minor third above the root among its tones
        for (uint8_t t : c.tones) minor = minor || (t - c.root) % 12 == 3;
        uint8_t root = static_cast<uint8_t>(c.root + 24);
        put(p, bar * BAR, CH_LEAD, root, LEAD, volume);
        for (unsigned i = 0; i < BAR - 2; ++i) effect(p, bar * BAR + i, CH_LEAD, '0', minor ? 0x37 : 0x47);
        off(p, bar * BAR + BAR - 2, CH_LEAD);
    }
}

// The build-up's riser over the whole pattern: the noise rises twenty semitones
// (portamento up on every row) and swells from a whisper.
void riser(XmPattern& p, Channel ch) {
    put(p, 0, ch, note("C4"), RISER, 6);
    for (unsigned row = 1; row < ROWS; ++row) {
        effect(p, row, ch, '1', 0x01);
        if (row % 4 == 0 && row <= 40) slideVolume(p, row, ch, 1);
    }
}

// The organ's tune on the scale A3 C4 D4 E4 G4 A4 C5 D5: each note also marks the
// cube of its pitch (13 + degree); the two highest move no cube.
const uint8_t kOrganScale[8] = {note("A3"), note("C4"), note("D4"), note("E4"),
                                note("G4"), note("A4"), note("C5"), note("D5")};

void organTune(XmPattern& p, const std::vector<std::pair<unsigned, int>>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
        auto [row, degree] = steps[i];
        put(p, row, CH_LEAD, kOrganScale[degree], ORGAN, 44);
        unsigned next = i + 1 < steps.size() ? steps[i + 1].first : unsigned(ROWS);
        if (next - row > 3) off(p, row + 3, CH_LEAD);
        mark(p, row, static_cast<uint8_t>(13 + degree));
    }
}
}  // namespace

XmSong composeSong() {
    Song s;
    const std::array<Chord, 4> mainChords = {Am, F, C, G};

    // 0:00 black, the pad swells over quiet hats.
    {
        XmPattern& p = s.next();
        level(p, kIntro);
        mark(p, 0, 1);
        pads(p, {Am, Am, F, G}, 40, SWELL);
        drums(p, HATS_ONLY, false);
        mark(p, 60, 2);  // the green-grey fades in before the tesseract
    }
    // 0:08 the tesseract: beat and bass in; it shakes on every snare.
    for (int i = 0; i < 3; ++i) {
        XmPattern& p = s.next();
        if (i == 0) level(p, kGroove);
        if (i == 0) mark(p, 0, 9);
        drums(p, FULL, i == 2);
        bassline(p, mainChords, i == 0 ? ROOTS : OCTAVES);
        pads(p, mainChords, 36);
        if (i > 0) melody(p, CH_LEAD, LEAD, theme(i == 2), 40);
        for (unsigned row = 4; row < ROWS; row += 8) {
            if (p.at(row, CH_MARKS).effect == 0) mark(p, row, 21);
        }
        if (i == 2) mark(p, 60, 4);  // pale yellow for the cubes
    }
    // 0:31 the cube organ: a lighter groove; every organ note kicks its cube.
    const std::vector<std::vector<std::pair<unsigned, int>>> organ = {
        {{4, 0}, {8, 1}, {12, 2}, {16, 3}, {22, 2}, {24, 3}, {28, 4}, {32, 5}, {38, 4}, {40, 3}, {44, 2}, {48, 1},
         {52, 2}, {56, 0}},
        {{0, 5}, {4, 4}, {8, 5}, {12, 6}, {16, 5}, {20, 3}, {24, 4}, {28, 3}, {32, 2}, {36, 3}, {40, 1}, {44, 2},
         {48, 0}, {54, 1}, {56, 2}},
        {{0, 3}, {2, 4}, {4, 5}, {8, 6}, {12, 7}, {16, 6}, {20, 5}, {24, 4}, {28, 5}, {32, 3}, {36, 4}, {40, 2},
         {44, 3}, {48, 1}, {52, 0}, {56, 1}},
        {{0, 0}, {4, 2}, {8, 4}, {12, 5}, {16, 7}, {20, 5}, {24, 4}, {28, 2}, {32, 3}, {36, 1}, {40, 2}, {44, 0},
         {48, 5}, {52, 4}, {56, 3}},
    };
    for (int i = 0; i < 4; ++i) {
        XmPattern& p = s.next();
        if (i == 0) level(p, kGroove);
        if (i == 0) {
            mark(p, 0, 10);
            mark(p, 1, 11);
        }
        drums(p, LIGHT, i == 3);
        bassline(p, {C, Am, F, G}, PULSE);
        pads(p, {C, Am, F, G}, 26);
        organTune(p, organ[i]);
        if (i == 3) mark(p, 61, 3);  // orange for the fries
    }
    // 0:61 the fries: the full groove; the four lights flash in turn on the beat.
    for (int i = 0; i < 3; ++i) {
        XmPattern& p = s.next();
        if (i == 0) level(p, kFull);
        if (i == 0) {
            mark(p, 0, 12);
            mark(p, 1, 48);
        }
        drums(p, FULL, i == 2);
        bassline(p, {Am, G, F, E}, OCTAVES);
        stabs(p, {Am, G, F, E}, {0, 6, 10, 16, 22, 26, 32, 38, 42, 48, 54, 58}, 34);
        for (unsigned beat = 1; beat < ROWS / BEAT; ++beat) {
            unsigned row = beat * BEAT;
            if (p.at(row, CH_MARKS).effect == 0) mark(p, row, static_cast<uint8_t>(38 + beat % 4));
        }
        if (i == 2) mark(p, 62, 5);  // olive green for the crew
    }
    // 1:24 the crew: a melodic breakdown; one member every two bars, the explosion
    // on the crash.
    int member = 0;
    for (int i = 0; i < 4; ++i) {
        XmPattern& p = s.next();
        if (i == 0) level(p, kBreakdown);
        if (i == 3) level(p, kBreakdownHit);  // up for the explosion
        if (i == 0) {
            mark(p, 0, 22);
            mark(p, 1, 23);
        }
        std::array<Chord, 4> chords = {Dm, Am, F, C};
        drums(p, HALF_TIME, false);
        bassline(p, chords, ROOTS);
        pads(p, chords, 34);
        arpeggio(p, chords, 26);
        for (unsigned row : {4u, 36u}) {
            if (member < 7) mark(p, row, static_cast<uint8_t>(25 + member++));
        }
        if (i == 3) {
            put(p, 48, CH_SNARE, note("C4"), CRASH, 64);
            put(p, 48, CH_KICK, note("C4"), KICK, 64);
            mark(p, 48, 50);
            mark(p, 60, 6);  // blue for the olive
        }
    }
    // 1:55 the olive: drums back, driving; speed and direction on the beats.
    for (int i = 0; i < 3; ++i) {
        XmPattern& p = s.next();
        if (i == 0) level(p, kDrive);
        if (i == 0) {
            mark(p, 0, 24);
            mark(p, 1, 32);
        }
        drums(p, DRIVING, i == 2);
        bassline(p, mainChords, SIXTEENTHS);
        pads(p, mainChords, 30);
        if (i == 1) melody(p, CH_LEAD, LEAD, theme(false), 36);
        for (unsigned row = 8; row < ROWS; row += 8) {
            if (p.at(row, CH_MARKS).effect == 0) mark(p, row, (row / 8) % 2 ? 34 : 35);
        }
        if (i == 2) mark(p, 60, 7);  // violet for the letters
    }
    // 2:18 the letters: the build-up; they stop four seconds before they go.
    for (int i = 0; i < 2; ++i) {
        XmPattern& p = s.next();
        level(p, i == 0 ? kGroove : kBuild);  // the build-up rises by its riser and snare roll
        if (i == 0) {
            mark(p, 0, 33);
            mark(p, 1, 36);
        }
        drums(p, i == 0 ? FULL : BUILD, false);
        bassline(p, {F, G, Am, Am}, i == 0 ? OCTAVES : SIXTEENTHS);
        pads(p, {F, G, Am, Am}, 32);
        if (i == 0) melody(p, CH_LEAD, LEAD, theme(false), 26);  // the hook, once more before the break
        if (i == 1) riser(p, CH_ARP);
        if (i == 1) mark(p, 31, 49);
    }
    // 2:33 the lens: the break, arpeggios only.
    for (int i = 0; i < 2; ++i) {
        XmPattern& p = s.next();
        if (i == 0) level(p, kBreak);
        if (i == 0) {
            mark(p, 0, 37);
            mark(p, 1, 42);
            put(p, 0, CH_SNARE, note("C4"), CRASH, 48);
        }
        std::array<Chord, 4> chords = {Am, Em, F, G};
        drums(p, NO_KICK, false);
        pads(p, chords, 30);
        arpeggio(p, chords, 34);
        bassline(p, chords, PULSE);
        if (i == 1) chipChords(p, chords, 20);
        if (i == 1) mark(p, 60, 8);  // pink for the greetings
    }
    // 2:48 the greetings: the final chorus.
    for (int i = 0; i < 3; ++i) {
        XmPattern& p = s.next();
        if (i == 0) level(p, kChorus);
        if (i == 0) {
            mark(p, 0, 43);
            mark(p, 1, 44);
            put(p, 0, CH_SNARE, note("C4"), CRASH, 56);
        }
        drums(p, FULL, i == 2);
        bassline(p, mainChords, OCTAVES);
        pads(p, mainChords, 34);
        melody(p, CH_LEAD, LEAD, theme(i % 2 == 1), 38, true);
        arpeggio(p, mainChords, 20);
    }
    // 3:11 the end: black, the last chord rings out, then the quit.
    {
        XmPattern& p = s.next();
        mark(p, 0, 45);
        mark(p, 1, 1);
        put(p, 0, CH_KICK, note("C4"), KICK, 64);
        put(p, 0, CH_SNARE, note("C4"), CRASH, 60);
        put(p, 0, CH_BASS, note("A2"), BASS, 48);
        put(p, 0, CH_LEAD, note("A4"), LEAD, 34);
        pads(p, {Am, Am, Am, Am}, 40, FADE);
        off(p, 8, CH_LEAD);
        off(p, 24, CH_BASS);
        for (Channel ch : {CH_PAD1, CH_PAD2, CH_PAD3}) off(p, 24, ch);
        mark(p, 63, 0);
    }
    return s.song;
}

void writeMusic(const std::string& dir, Report& report) {
    std::vector<unsigned char> bytes = writeXm(composeSong());
    FILE* file = std::fopen((dir + "/music.xm").c_str(), "wb");
    bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file) ok = std::fclose(file) == 0 && ok;
    report.module(ok);
}
