// Writes the examples' data, kept in their data/ folders: for examples/scene a
// small 3DS scene (a floor, a crystal on it and six pillars around, each of its
// own material), a spark image for the particles and a thirty-second module
// whose marks move the camera and burst the crystal; for examples/hello a
// fifteen-second module whose marks bring the logo, colour the background, spin
// the logo and take it away. Run once after a change.
// Usage: example_data EXAMPLES_FOLDER
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/generate/instruments.h"
#include "pngwrite/png_write.h"
#include "tools/scene/scene_writer.h"

namespace {
const float kPi = 3.14159265f;

// A box standing on the floor, its faces outwards.
void addBox(SceneMesh& mesh, float x, float z, float half, float height, const std::string& material) {
    unsigned base = static_cast<unsigned>(mesh.points.size());
    for (int i = 0; i < 8; ++i) {
        mesh.points.push_back({x + ((i & 1) ? half : -half), (i & 4) ? height : 0, z + ((i & 2) ? half : -half)});
    }
    // Corners as bits: 1 is +x, 2 is +z, 4 is up. Each side counter-clockwise seen from outside.
    const unsigned sides[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& s : sides) {
        mesh.faces.push_back({base + s[0], base + s[1], base + s[2], material});
        mesh.faces.push_back({base + s[0], base + s[2], base + s[3], material});
    }
}

Scene makeScene() {
    Scene scene;
    SceneMaterial floor{"floor", {0.10f, 0.12f, 0.16f}, {0.35f, 0.42f, 0.55f}, {0, 0, 0}, 2, false};
    SceneMaterial crystal{"crystal", {0.30f, 0.15f, 0.05f}, {0.95f, 0.50f, 0.15f}, {0.3f, 0.25f, 0.2f}, 1, false};
    SceneMaterial stone{"stone", {0.15f, 0.15f, 0.15f}, {0.65f, 0.62f, 0.58f}, {0.2f, 0.2f, 0.2f}, 2, false};
    scene.materials = {floor, crystal, stone};

    // The floor: 16 x 16 cells over 24 x 24 units, fine enough for the light's
    // fall-off to show across it.
    SceneMesh ground{"floor", {}, {}, {}};
    const int cells = 16;
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            ground.points.push_back({-12 + 24.0f * i / cells, 0, -12 + 24.0f * j / cells});
        }
    }
    for (unsigned j = 0; j < cells; ++j) {
        for (unsigned i = 0; i < cells; ++i) {
            unsigned a = j * (cells + 1) + i, b = a + 1, c = a + cells + 1, d = c + 1;
            ground.faces.push_back({a, c, d, "floor"});
            ground.faces.push_back({a, d, b, "floor"});
        }
    }

    // The crystal: an octahedron, stretched upwards, floating above the floor.
    SceneMesh gem{"crystal", {{0, 4.2f, 0}, {1.4f, 2, 0}, {0, 2, -1.4f}, {-1.4f, 2, 0}, {0, 2, 1.4f}, {0, 0.5f, 0}}, {}, {}};
    for (unsigned k = 0; k < 4; ++k) {
        unsigned a = 1 + k, b = 1 + (k + 1) % 4;
        gem.faces.push_back({0, a, b, "crystal"});
        gem.faces.push_back({5, b, a, "crystal"});
    }

    SceneMesh pillars{"pillars", {}, {}, {}};
    for (int k = 0; k < 6; ++k) {
        float a = kPi / 3 * static_cast<float>(k);
        addBox(pillars, 7 * std::cos(a), 7 * std::sin(a), 0.6f, 2.5f + static_cast<float>(k % 2), "stone");
    }
    scene.meshes = {ground, gem, pillars};
    return scene;
}

// A soft white glow fading to transparent at the edge.
std::vector<unsigned char> spark(unsigned size) {
    std::vector<unsigned char> rgba(size * size * 4);
    for (unsigned y = 0; y < size; ++y) {
        for (unsigned x = 0; x < size; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            float glow = std::fmax(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
            unsigned char* p = &rgba[(y * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(std::lround(255 * glow * glow));
        }
    }
    return rgba;
}

enum Channel { CH_KICK, CH_HAT, CH_BASS, CH_PAD1, CH_PAD2, CH_MARKS, CH_COUNT };

void put(XmPattern& p, unsigned row, Channel ch, uint8_t note, uint8_t instrument, uint8_t volume) {
    XmCell& c = p.at(row, ch);
    c.note = note;
    c.instrument = instrument;
    c.volume = static_cast<uint8_t>(0x10 + volume);
}

void mark(XmPattern& p, unsigned row, uint8_t signal) {
    p.at(row, CH_MARKS).effect = xmEffect('Z');
    p.at(row, CH_MARKS).parameter = signal;
}

// Four patterns of four bars (A minor, F, C, G), 125 BPM, about 31 seconds:
// the crystal's stage comes on the first row (Z01), the camera moves at the
// start of each later pattern (Z02, Z03, Z04) and back home in the last bar
// (Z05), the crystal bursts halfway through each pattern from the second on
// (Z10), and the demo ends on the last row (Z00).
XmSong makeSong() {
    XmSong song;
    song.name = "olvaren scene example";
    song.channels = CH_COUNT;
    // The engine's own instruments, in a set of four: kick, hat, bass, pad.
    std::vector<XmInstrument> all = makeInstruments();
    song.instruments = {all[KICK - 1], all[HAT - 1], all[BASS - 1], all[PAD - 1]};
    const uint8_t kick = 1, hat = 2, bass = 3, pad = 4;
    const uint8_t roots[4] = {46, 42, 37, 44};                                     // A-3 F-3 C-3 G-3
    const uint8_t chords[4][2] = {{49 + 3, 49 + 7}, {49 + 0, 49 + 9}, {49 + 4, 49 + 7}, {49 + 2, 49 + 7}};
    for (unsigned index = 0; index < 4; ++index) {
        XmPattern p(64, CH_COUNT);
        for (unsigned bar = 0; bar < 4; ++bar) {
            unsigned row = bar * 16;
            put(p, row, CH_PAD1, chords[bar][0], pad, 28);
            put(p, row, CH_PAD2, chords[bar][1], pad, 28);
            for (unsigned beat = 0; beat < 4; ++beat) {
                if (index > 0 || bar >= 2) put(p, row + beat * 4, CH_KICK, 49, kick, 56);
                put(p, row + beat * 4 + 2, CH_HAT, 49, hat, 30);
                put(p, row + beat * 4, CH_BASS, static_cast<uint8_t>(roots[bar] - 12), bass, beat % 2 ? 36 : 48);
            }
        }
        if (index == 0) mark(p, 0, 0x01);
        if (index > 0) {
            mark(p, 0, static_cast<uint8_t>(0x01 + index));
            mark(p, 32, 0x10);
        }
        if (index == 3) mark(p, 48, 0x05);
        if (index == 3) mark(p, 63, 0x00);
        song.patterns.push_back(p);
        song.orders.push_back(static_cast<uint8_t>(index));
    }
    return song;
}
// Two patterns (A minor, F, C, G), 125 BPM, about 15 seconds: the logo and the
// blue background on the first row (Z01, Z02), red two bars on (Z03), a faster
// spin in the second bar after (Z04), the logo gone two bars before the end
// (Z05) and the end on the last row (Z00).
XmSong makeHelloSong() {
    XmSong song = makeSong();
    song.name = "olvaren hello example";
    song.patterns.erase(song.patterns.begin() + 2, song.patterns.end());
    song.orders = {0, 1};
    for (XmPattern& p : song.patterns) {
        for (unsigned row = 0; row < p.rows; ++row) p.at(row, CH_MARKS) = XmCell();
    }
    XmPattern& first = song.patterns[0];
    mark(first, 0, 0x01);
    first.at(0, CH_MARKS - 1).effect = xmEffect('Z');  // a second mark on the same row
    first.at(0, CH_MARKS - 1).parameter = 0x02;
    mark(first, 16, 0x03);
    mark(first, 32, 0x04);
    mark(song.patterns[1], 32, 0x05);
    mark(song.patterns[1], 63, 0x00);
    return song;
}

bool writeModule(const std::string& path, const XmSong& song) {
    std::vector<unsigned char> module = writeXm(song);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(module.data()), static_cast<std::streamsize>(module.size()));
    if (out) return true;
    std::fprintf(stderr, "example_data: cannot write %s\n", path.c_str());
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: example_data EXAMPLES_FOLDER\n");
        return 2;
    }
    std::string folder = std::string(argv[1]) + "/scene/data";
    if (!writeScene(folder + "/scene.3ds", makeScene())) {
        std::fprintf(stderr, "example_data: cannot write %s/scene.3ds\n", folder.c_str());
        return 1;
    }
    std::vector<unsigned char> glow = spark(32);
    PngImage image;
    image.width = image.height = 32;
    image.rows = glow.data();
    if (!writePngFile(folder + "/spark.png", image)) {
        std::fprintf(stderr, "example_data: cannot write %s/spark.png\n", folder.c_str());
        return 1;
    }
    bool written = writeModule(folder + "/music.xm", makeSong());
    return written && writeModule(std::string(argv[1]) + "/hello/data/music.xm", makeHelloSong()) ? 0 : 1;
}
