#include "tools/generate/instruments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "music/music.h"

namespace {
const double kPi = 3.14159265358979;

// A repeatable noise source (the generator must write the same bytes every run).
struct Noise {
    uint32_t state = 0x12345678u;
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state / 4294967295.0) * 2 - 1;
    }
};

int16_t clip(double v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32000)); }

// Plays a sample recorded at the music's rate (OV_SAMPLE_RATE) at its own rate on C-4.
void naturalRate(XmInstrument& in) {
    in.relativeNote = 29;
    in.finetune = -28;
}

// 256 samples per cycle: C-4 sounds at 261.6 Hz.
void tableRate(XmInstrument& in) {
    in.relativeNote = 36;
    in.finetune = 2;
}

XmInstrument kick() {
    XmInstrument in;
    in.name = "kick";
    naturalRate(in);
    double phase = 0;
    int n = OV_SAMPLE_RATE * 35 / 100;
    for (int i = 0; i < n; ++i) {
        double t = double(i) / OV_SAMPLE_RATE;
        double f = 45 + 110 * std::exp(-t * 28);
        phase += 2 * kPi * f / OV_SAMPLE_RATE;
        double body = std::sin(phase) * std::exp(-t * 7.5);
        double click = (i < 60 ? std::sin(i * 0.9) * (1 - i / 60.0) * 0.25 : 0);
        double fadeOut = i > n - 400 ? (n - i) / 400.0 : 1;
        in.sample.push_back(clip((body + click) * 0.95 * fadeOut));
    }
    return in;
}

XmInstrument snare() {
    XmInstrument in;
    in.name = "snare";
    naturalRate(in);
    Noise noise;
    double low = 0;
    int n = OV_SAMPLE_RATE / 4;
    for (int i = 0; i < n; ++i) {
        double t = double(i) / OV_SAMPLE_RATE;
        double white = noise.next();
        low += (white - low) * 0.35;
        double rattle = (white - low) * std::exp(-t * 16);
        double tone = std::sin(2 * kPi * 185 * t) * std::exp(-t * 30) * 0.6;
        double attack = std::min(1.0, i / 20.0);
        in.sample.push_back(clip((rattle * 0.8 + tone) * attack * 0.9));
    }
    return in;
}

XmInstrument hat(bool open) {
    XmInstrument in;
    in.name = open ? "open hat" : "hat";
    naturalRate(in);
    Noise noise;
    noise.state = open ? 0x9e3779b9u : 0x7f4a7c15u;
    double previous = 0;
    int n = open ? OV_SAMPLE_RATE * 35 / 100 : OV_SAMPLE_RATE * 6 / 100;
    double decay = open ? 9 : 60;
    for (int i = 0; i < n; ++i) {
        double t = double(i) / OV_SAMPLE_RATE;
        double white = noise.next();
        double bright = white - previous;  // a crude high pass: only the hiss
        previous = white;
        double attack = std::min(1.0, i / 8.0);
        in.sample.push_back(clip(bright * 0.45 * std::exp(-t * decay) * attack));
    }
    return in;
}

XmInstrument crash() {
    XmInstrument in;
    in.name = "crash";
    naturalRate(in);
    Noise noise;
    noise.state = 0xc2b2ae35u;
    double previous = 0, ring = 0;
    int n = OV_SAMPLE_RATE * 18 / 10;
    for (int i = 0; i < n; ++i) {
        double t = double(i) / OV_SAMPLE_RATE;
        double white = noise.next();
        double bright = white - previous * 0.6;
        previous = white;
        ring = std::sin(2 * kPi * 4170 * t) * 0.15 + std::sin(2 * kPi * 6230 * t) * 0.1;
        double env = std::exp(-t * 2.6) * std::min(1.0, i / 30.0);
        double fadeOut = i > n - 2000 ? (n - i) / 2000.0 : 1;
        in.sample.push_back(clip((bright * 0.5 + ring) * env * fadeOut));
    }
    return in;
}

// One looped cycle of 256 samples from harmonic amplitudes (band limited).
std::vector<int16_t> cycle(const std::vector<double>& harmonics, double level) {
    std::vector<int16_t> out(256);
    for (int i = 0; i < 256; ++i) {
        double v = 0;
        for (size_t h = 0; h < harmonics.size(); ++h) v += harmonics[h] * std::sin(2 * kPi * (h + 1) * i / 256.0);
        out[i] = clip(v * level);
    }
    return out;
}

XmInstrument bass() {
    XmInstrument in;
    in.name = "bass";
    tableRate(in);
    std::vector<double> h;
    for (int k = 1; k <= 16; ++k) h.push_back((k % 2 ? 1.0 : 0.55) / k * std::exp(-k * 0.12));
    in.sample = cycle(h, 0.8);
    in.loopLength = 256;
    in.volumeEnvelope = {{0, 64}, {4, 52}, {20, 40}, {24, 0}};
    in.volumeSustain = 2;
    in.fadeout = 2000;
    return in;
}

// Two saws a few cents apart in a long loop that holds whole cycles of both.
XmInstrument pad() {
    XmInstrument in;
    in.name = "pad";
    tableRate(in);
    const int length = 128 * 256;
    double level = 0;
    std::vector<double> v(length);
    for (int i = 0; i < length; ++i) {
        double x = 0;
        for (int k = 1; k <= 10; ++k) {
            double soft = std::exp(-k * 0.25) / k;
            x += soft * std::sin(2 * kPi * k * 128 * i / length);
            x += soft * std::sin(2 * kPi * k * 129 * i / length) * 0.9;
        }
        v[i] = x;
        level = std::max(level, std::fabs(x));
    }
    for (double x : v) in.sample.push_back(clip(x / level * 0.55));
    in.loopLength = length;
    in.volumeEnvelope = {{0, 0}, {40, 64}, {80, 56}, {200, 0}};
    in.volumeSustain = 2;
    in.fadeout = 400;
    return in;
}

XmInstrument lead() {
    XmInstrument in;
    in.name = "lead";
    tableRate(in);
    std::vector<double> h;
    for (int k = 1; k <= 14; ++k) h.push_back(k % 2 ? 1.0 / k : 0.25 / k);  // a hollow, reedy square
    in.sample = cycle(h, 0.55);
    in.loopLength = 256;
    in.volumeEnvelope = {{0, 40}, {3, 64}, {12, 48}, {60, 0}};
    in.volumeSustain = 2;
    in.fadeout = 1500;
    return in;
}

XmInstrument organ() {
    XmInstrument in;
    in.name = "organ";
    tableRate(in);
    // Drawbars: 16', 8', 5 1/3', 4', 2 2/3', 2'.
    std::vector<double> h(8, 0.0);
    h[0] = 0.9;
    h[1] = 0.8;
    h[2] = 0.55;
    h[3] = 0.5;
    h[5] = 0.3;
    h[7] = 0.25;
    in.sample = cycle(h, 0.45);
    in.loopLength = 256;
    in.volumeEnvelope = {{0, 64}, {2, 60}, {8, 56}, {10, 0}};
    in.volumeSustain = 2;
    in.fadeout = 3000;
    return in;
}

XmInstrument pluck() {
    XmInstrument in;
    in.name = "pluck";
    tableRate(in);
    std::vector<double> h;
    for (int k = 1; k <= 20; ++k) h.push_back(1.0 / k);
    in.sample = cycle(h, 0.5);
    in.loopLength = 256;
    in.volumeEnvelope = {{0, 64}, {6, 30}, {16, 10}, {30, 0}};
    in.volumeSustain = -1;
    in.fadeout = 1000;
    return in;
}
// The build-up's whoosh: half a second of band-passed noise, looped, at half rate so
// the module stays small. The patterns raise its pitch and its volume bar by bar
// (portamento up and a volume slide), which is what makes it a riser.
XmInstrument riser() {
    XmInstrument in;
    in.name = "riser";
    naturalRate(in);
    in.relativeNote -= 12;  // 22050 Hz: an octave down from the natural rate
    Noise noise;
    noise.state = 0x2545f491u;
    const int n = OV_SAMPLE_RATE / 2;
    // A resonant band pass (two poles, Q 4) around 900 Hz as recorded, 450 Hz as
    // played: the band the portamento moves up, so the rise is heard.
    const double w = 2 * kPi * 900 / OV_SAMPLE_RATE, alpha = std::sin(w) / (2 * 4.0), a0 = 1 + alpha;
    const double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) {
        double x = noise.next();
        double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        v[i] = y;
    }
    // The loop's ends cross-faded, so it runs without a click.
    const int fade = 2000;
    for (int i = 0; i < fade; ++i) {
        double t = double(i) / fade;
        v[n - fade + i] = v[n - fade + i] * (1 - t) + v[i] * t;
    }
    for (int i = fade; i < n; ++i) in.sample.push_back(clip(v[i] * 1.8));
    in.loopLength = static_cast<uint32_t>(in.sample.size());
    in.volumeEnvelope = {{0, 64}, {8, 64}, {30, 0}};
    in.volumeSustain = 1;
    in.fadeout = 600;
    return in;
}

// Where each sits, left (0) to right (255).
uint8_t panningOf(Instrument instrument) {
    switch (instrument) {
    case HAT: return 156;
    case OPEN_HAT: return 164;
    case CRASH: return 140;
    case PLUCK: return 96;
    case LEAD: return 116;
    case ORGAN: return 136;
    case RISER: return 128;
    default: return 128;
    }
}
}  // namespace

std::vector<XmInstrument> makeInstruments() {
    std::vector<XmInstrument> all = {kick(), snare(), hat(false), hat(true), crash(), bass(),
                                     pad(),  lead(),  organ(),    pluck(),   riser()};
    for (size_t i = 0; i < all.size(); ++i) all[i].panning = panningOf(static_cast<Instrument>(i + 1));
    return all;
}
