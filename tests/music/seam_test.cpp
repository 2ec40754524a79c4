// The seam between the heard song and a seek's cue, frame by frame against the
// song rendered straight through: what the output gets before, at and after the
// cue takes over, and where the marks go meanwhile.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "music/seam.h"
#include "music/source.h"
#include "tools/xm/xm_writer.h"

namespace {
const unsigned kRow = 2646;   // frames: speed 3 at 125 BPM
const unsigned kBlock = 735;  // a replay's frame at 60 frames a second
const unsigned kPull = 1024;  // an output's request

// Four patterns' worth of rows, each a different note of a sine, so that any
// frame out of place shows; every fourth row has a mark naming its row.
std::vector<unsigned char> song() {
    XmSong s;
    s.channels = 2;
    s.speed = 3;
    s.bpm = 125;
    XmInstrument sine;
    for (int i = 0; i < 64; ++i) sine.sample.push_back(static_cast<int16_t>(12000 * std::sin(i * 2 * M_PI / 64)));
    sine.loopLength = 64;
    s.instruments.push_back(sine);
    for (unsigned p = 0; p < 2; ++p) {
        s.patterns.emplace_back(16, 2);
        for (unsigned r = 0; r < 16; ++r) {
            s.patterns[p].at(r, 0).note = static_cast<uint8_t>(40 + (p * 16 + r) % 24);
            s.patterns[p].at(r, 0).instrument = 1;
            if (r % 4 == 0) {
                s.patterns[p].at(r, 1).effect = xmEffect('Z');
                s.patterns[p].at(r, 1).parameter = static_cast<uint8_t>(p * 16 + r + 1);
            }
        }
    }
    s.orders = {0, 1, 0, 1};
    return writeXm(s);
}

struct Mark {
    int parameter;
    unsigned long long frame;  // of the output (or of the cue, for the replay's)
};

struct Marks {
    std::vector<Mark> got;
    unsigned long long base = 0;  // the frame of the buffer being filled
    static void add(void* self, unsigned char parameter, unsigned frame) {
        Marks* m = static_cast<Marks*>(self);
        m->got.push_back({parameter, m->base + frame});
    }
};

// The output asks for frames in pulls, as a device does; what the seam does not
// fill is silence.
void pull(OvSeam& seam, std::vector<float>& out, unsigned long long frames, Marks& marks) {
    std::vector<float> buffer(kPull * 2);
    for (unsigned long long done = 0; done < frames;) {
        unsigned n = static_cast<unsigned>(std::min<unsigned long long>(kPull, frames - done));
        std::fill(buffer.begin(), buffer.end(), 0.0f);
        marks.base = out.size() / 2;
        seam.produce(buffer.data(), n, Marks::add, &marks);
        out.insert(out.end(), buffer.begin(), buffer.begin() + n * 2);
        done += n;
    }
}

// Frames [from, to) of the song played straight through.
std::vector<float> straight(const std::vector<float>& all, unsigned long long from, unsigned long long to) {
    return std::vector<float>(all.begin() + static_cast<long>(from * 2), all.begin() + static_cast<long>(to * 2));
}

void expectSameSound(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    size_t firstWrong = got.size();
    for (size_t i = 0; i < got.size() && firstWrong == got.size(); ++i) {
        // libopenmpt's output differs by a few millionths with how it is asked.
        if (std::fabs(got[i] - want[i]) > 1e-4f) firstWrong = i;
    }
    EXPECT_EQ(firstWrong, got.size()) << "the sound differs from frame " << firstWrong / 2;
}
}  // namespace

// Heard: frames 0 to 20000. Then the cue: the replay decodes the song to its
// landing (68 blocks, 49980 frames), or takes it decoded that far ahead, while
// the output asks for more, then the cue is taken and the output asks for
// 60000 frames. The output must be the heard song up to the seam, silence from
// there while the replay is not done, then the replay's last block and the song
// on from the landing; the replay gets the marks up to the landing either way.
TEST(Seam, TheSoundGoesOnFromTheLandingRightAfterTheSeam) {
    struct Case {
        const char* what;
        long long seam;      // frame of the heard song; -1: a jump
        unsigned heardMore;  // frames the output takes while the replay runs
        bool leadIn;         // a real-time output: the last block is heard first
        bool decodedAhead;   // the cue was decoded ahead on a thread of its own
    } cases[] = {
        {"the replay lands before the seam", 40000, 8192, true, false},
        {"the replay lands after the seam", 24000, 8192, true, false},
        {"a jump", -1, 8192, true, false},
        {"a jump without an output of its own", -1, 0, false, false},
        {"decoded ahead, the replay lands before the seam", 40000, 8192, true, true},
        {"decoded ahead, without an output of its own", -1, 0, false, true},
    };
    const std::vector<unsigned char> bytes = song();
    std::vector<float> all(64 * kRow * 2);  // the whole song
    Marks straightMarks;
    ASSERT_EQ(openModuleSource(bytes.data(), bytes.size())->render(all.data(), 64 * kRow, Marks::add, &straightMarks), 64 * kRow);
    const unsigned long long heardFirst = 20000, landing = 68 * kBlock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OvSeam seam;
        seam.reset(openModuleSource(bytes.data(), bytes.size()));
        seam.giveSpare(openModuleSource(bytes.data(), bytes.size()));
        std::vector<float> out;
        Marks heardMarks, replayMarks;
        pull(seam, out, heardFirst, heardMarks);
        size_t marksBefore = heardMarks.got.size();

        if (c.decodedAhead) {
            OvAhead ahead;
            ahead.start(seam.takeSpare(), landing, kBlock);
            seam.cue(c.seam, c.leadIn, ahead.finish());
        } else {
            seam.cue(c.seam, c.leadIn);
        }
        // (A cue decoded ahead stands where the replay will land from the start.)
        EXPECT_EQ(seam.followedSong()->getTimeMs(), c.decodedAhead ? landing * 1000 / 44100 : 0u)
            << "the picture follows the cue";
        std::vector<float> block(kBlock * 2);
        for (unsigned long long at = 0; at < landing; at += kBlock) {
            replayMarks.base = at;
            ASSERT_EQ(seam.renderCue(block.data(), kBlock, Marks::add, &replayMarks), kBlock);
        }
        pull(seam, out, c.heardMore, heardMarks);
        EXPECT_EQ(heardMarks.got.size(), marksBefore) << "the heard song's marks are not the picture's any more";
        seam.take();
        unsigned long long heard = heardFirst + c.heardMore;
        unsigned long long toSeam = c.seam > static_cast<long long>(heard) ? c.seam - heard : 0;
        EXPECT_EQ(seam.framesToSeam(), toSeam);
        pull(seam, out, 60000, heardMarks);

        unsigned long long until = c.seam < 0 ? heardFirst : std::max<unsigned long long>(c.seam, heardFirst);
        std::vector<float> want = straight(all, 0, until);
        want.resize(std::max(want.size(), static_cast<size_t>(heard * 2)), 0.0f);  // the silence while the replay ran on
        unsigned long long resumed = want.size() / 2;
        unsigned long long from = c.leadIn ? landing - kBlock : landing;
        std::vector<float> after = straight(all, from, from + (heardFirst + c.heardMore + 60000 - resumed));
        want.insert(want.end(), after.begin(), after.end());
        expectSameSound(out, want);

        // The replay had every mark of the song up to its landing, where it was decoded.
        std::vector<int> replayed;
        for (const Mark& m : replayMarks.got) replayed.push_back(m.parameter);
        EXPECT_EQ(replayed, (std::vector<int>{1, 5, 9, 13, 17}));
        // After the cue took over, each mark comes with its row's frame in the output (within a sub-chunk).
        ASSERT_GT(heardMarks.got.size(), marksBefore);
        const Mark& next = heardMarks.got[marksBefore];
        EXPECT_EQ(next.parameter, 21) << "the first row with a mark after the landing";
        EXPECT_NEAR(static_cast<double>(next.frame), static_cast<double>(resumed + 20 * kRow - from), 256);
    }
}

// A pause gives the seam up: the taken cue plays from the output's next frame.
TEST(Seam, ACueTakenWithoutItsSeamPlaysAtOnce) {
    const std::vector<unsigned char> bytes = song();
    OvSeam seam;
    seam.reset(openModuleSource(bytes.data(), bytes.size()));
    seam.giveSpare(openModuleSource(bytes.data(), bytes.size()));
    std::vector<float> out;
    Marks marks;
    pull(seam, out, 4096, marks);
    seam.cue(100000, false);
    std::vector<float> block(kBlock * 2);
    seam.renderCue(block.data(), kBlock, Marks::add, &marks);
    seam.take();
    IOvSource* cue = seam.followedSong();
    EXPECT_EQ(seam.framesToSeam(), 100000u - 4096u);
    seam.dropSeam();
    EXPECT_EQ(seam.framesToSeam(), 0u);
    pull(seam, out, 1, marks);
    EXPECT_EQ(seam.heardSong(), cue) << "the cue plays";
}
