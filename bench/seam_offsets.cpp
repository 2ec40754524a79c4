// Where a section of the music played again joins itself in a recording of
// the sound (bench/loop_seam.sh): every place the recording holds the last
// 50 ms before second B of the music, and then where, near there, the music
// from the loop's start (the first frame at or after second A) comes in. The
// gap between the two is what a listener gets at the seam: positive for
// silence or a repeat, negative for music skipped. Prints each seam and the
// figures over all. The reference is the module decoded as the player decodes
// it, so a recording of the player's own samples matches it to the bit.
//   seam_offsets MODULE RECORDING A B   (RECORDING: raw 32-bit float stereo at 44.1 kHz)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/error.h"
#include "core/server.h"
#include "music/music.h"
#include "storage/storage.h"

namespace {
const long kWindow = OV_SAMPLE_RATE / 20;  // 50 ms
// Mean absolute difference, per sample, under which a window is the music's.
const double kSame = 1e-3;

std::vector<float> leftChannel(const std::vector<float>& stereo) {
    std::vector<float> left(stereo.size() / 2);
    for (size_t i = 0; i < left.size(); ++i) left[i] = stereo[2 * i];
    return left;
}

// The whole module decoded from its start as the player's replay decodes it.
std::vector<float> decode(const char* path) {
    IOvStream* stream = getStorage()->openFile(path);
    IOvMusic* music = stream ? createMusic(stream, path) : nullptr;
    delete stream;
    if (!music) {
        std::fprintf(stderr, "seam_offsets: cannot load %s\n", path);
        std::exit(1);
    }
    const unsigned block = OV_SAMPLE_RATE / 60;
    const auto frames = static_cast<unsigned long>(music->getLength() * OV_SAMPLE_RATE) + block;
    std::vector<float> stereo(frames * 2);
    music->play();
    for (unsigned long at = 0; at + block <= frames; at += block) music->render(stereo.data() + at * 2, block);
    delete music;
    return leftChannel(stereo);
}

// The mean absolute difference of the window of the reference at from with the
// recording at at; stops early once it passes limit.
double difference(const std::vector<float>& rec, long at, const std::vector<float>& ref, long from, double limit) {
    double sum = 0;
    for (long k = 0; k < kWindow; ++k) {
        sum += std::fabs(rec[static_cast<size_t>(at + k)] - ref[static_cast<size_t>(from + k)]);
        if (sum > limit * kWindow) return sum / kWindow;
    }
    return sum / kWindow;
}

// The place in [low, high) where the recording holds the reference's window at
// from most closely; -1 when nowhere within kSame.
long find(const std::vector<float>& rec, long low, long high, const std::vector<float>& ref, long from, double& best) {
    low = std::max(low, 0L);
    high = std::min(high, static_cast<long>(rec.size()) - kWindow);
    long where = -1;
    best = kSame;
    for (long at = low; at < high; ++at) {
        double d = difference(rec, at, ref, from, best);
        if (d < best) {
            best = d;
            where = at;
        }
    }
    return where;
}

double rms(const std::vector<float>& v, long from) {
    double sum = 0;
    for (long k = 0; k < kWindow; ++k) sum += v[static_cast<size_t>(from + k)] * v[static_cast<size_t>(from + k)];
    return std::sqrt(sum / kWindow);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: seam_offsets MODULE RECORDING A B\n");
        return 2;
    }
    if (!createError() || !createStorage(nullptr) || !createServer()) return 1;
    setAudioOutput(OV_AUDIO_MANUAL);
    std::vector<float> ref = decode(argv[1]);
    std::ifstream file(argv[2], std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<float> stereo(bytes.size() / sizeof(float));
    std::copy(bytes.begin(), bytes.begin() + static_cast<long>(stereo.size() * sizeof(float)),
              reinterpret_cast<char*>(stereo.data()));
    std::vector<float> rec = leftChannel(stereo);
    const double a = std::atof(argv[3]), b = std::atof(argv[4]);
    // The loop lands on the first frame (a 60th) at or after A and its sound
    // starts there; the heard song plays up to B's frame of sound.
    const long start = static_cast<long>(std::ceil(a * 60 - 1e-9)) * (OV_SAMPLE_RATE / 60);
    const long seam = std::lround(b * OV_SAMPLE_RATE);
    if (seam > static_cast<long>(ref.size()) || rec.size() < static_cast<size_t>(2 * kWindow)) {
        std::fprintf(stderr, "seam_offsets: nothing to measure (B past the music, or an empty recording)\n");
        return 1;
    }
    std::printf("loop %g:%g s: the music before the seam (RMS %.3f) and after it (RMS %.3f), %.1f s recorded\n", a, b,
                rms(ref, seam - kWindow), rms(ref, start), static_cast<double>(rec.size()) / OV_SAMPLE_RATE);
    std::vector<double> gaps;
    double worst = 0;
    for (long from = 0;;) {
        double matched = 0;
        long before = find(rec, from, static_cast<long>(rec.size()), ref, seam - kWindow, matched);
        if (before < 0) break;
        const long joint = before + kWindow;  // where the seam is in the recording
        from = joint;
        double same = 0;
        long after = find(rec, joint - OV_SAMPLE_RATE, joint + 2 * OV_SAMPLE_RATE, ref, start, same);
        if (after < 0) {
            std::printf("  seam at %.3f s of the recording: the loop's start does not follow within 2 s\n",
                        static_cast<double>(joint) / OV_SAMPLE_RATE);
            continue;
        }
        double gap = 1000.0 * static_cast<double>(after - joint) / OV_SAMPLE_RATE;
        worst = std::max({worst, matched, same});
        gaps.push_back(gap);
        std::printf("  seam at %.3f s of the recording: gap %+.2f ms (each side within %.1e of the music)\n",
                    static_cast<double>(joint) / OV_SAMPLE_RATE, gap, std::max(matched, same));
    }
    if (gaps.empty()) {
        std::printf("  no seam recorded\n");
        return 1;
    }
    std::vector<double> sorted = gaps;
    std::sort(sorted.begin(), sorted.end());
    double largest = 0;
    for (double g : gaps) largest = std::max(largest, std::fabs(g));
    std::printf("  %zu seams: gap median %+.2f ms, largest %.2f ms; the recording differs from the music by at most %.1e a sample\n",
                gaps.size(), sorted[sorted.size() / 2], largest, worst);
    destroyServer();
    destroyStorage();
    destroyError();
    return 0;
}
