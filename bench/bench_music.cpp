// Prints the CPU time to decode a module (the music's own rendering path: Zxx
// detection and sub-chunks included) per minute of audio, beside openmpt123
// rendering the same module, as a ratio measured in one run.
//   bench_music [module]   (default: data/music.xm)
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "music/music.h"

namespace {
double childCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
    std::string path = argc > 1 ? argv[1] : "data/music.xm";
    BenchSession session;
    setAudioOutput(OV_AUDIO_MANUAL);
    IOvStream* stream = getStorage()->readFile(path.c_str());
    if (!stream) {
        std::fprintf(stderr, "bench_music: cannot open %s\n", path.c_str());
        return 1;
    }
    IOvMusic* music = createMusic(stream);
    delete stream;
    if (!music) return 1;

    std::vector<float> chunk(1024 * 2);
    std::clock_t c0 = std::clock();
    music->play();
    float last = -1;
    unsigned long long frames = 0;
    for (;;) {
        music->render(chunk.data(), 1024);
        frames += 1024;
        float now = music->getTime();
        if (now == last) break;
        last = now;
        if (frames > OV_SAMPLE_RATE * 3600ull) break;
    }
    double ours = double(std::clock() - c0) / CLOCKS_PER_SEC;
    double minutes = last / 60.0;
    delete music;

    // openmpt123 renders next to the module: give it a copy in a folder of its own.
    char folder[] = "/tmp/olvaren-bench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    std::string copy = std::string(folder) + "/module";
    std::string command = "cp '" + path + "' '" + copy + "' && openmpt123 --quiet --render --samplerate " +
                          std::to_string(OV_SAMPLE_RATE) + " --force '" +
                          copy + "' > /dev/null 2>&1";
    double before = childCpuSeconds();
    int status = std::system(command.c_str());
    double theirs = childCpuSeconds() - before;
    std::system(("rm -rf '" + std::string(folder) + "'").c_str());

    std::printf("module %s, %.1f s of audio\n", path.c_str(), last);
    std::printf("  music rendering path:  %.3f CPU s per minute of audio\n", ours / minutes);
    if (status == 0) {
        std::printf("  openmpt123 to a file:  %.3f CPU s per minute of audio\n", theirs / minutes);
        std::printf("  ratio (ours / openmpt123): %.2f\n", ours / theirs);
    } else {
        std::printf("  openmpt123 is not installed or failed: no ratio\n");
    }
    return 0;
}
