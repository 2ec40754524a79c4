// saltglass-capture: renders the demo headless at a fixed frame rate on a virtual
// clock, the music decoded in lock-step on this thread (one frame of samples per
// frame, its marks recorded as the audio thread would), and writes PNG frames, a
// WAV file and, with ffmpeg, an MP4 video. The same arguments give the same files.
#include <GL/gl.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "context/platform.h"
#include "core/error.h"
#include "core/loop.h"
#include "core/message_box.h"
#include "demo/saltglass.h"
#include "player/data_folder.h"
#include "player/player_app.h"
#include "player/options.h"
#include "music/music.h"
#include "system/run_clock.h"
#include "system/system.h"
#include "tools/png/png_write.h"

namespace {
std::string trimmed(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

const char* kUsage =
    "usage: saltglass-capture [--size WxH] [--fps N] [--frames DIR] [--audio FILE.wav] [--video FILE.mp4]\n"
    "                         [--from S] [--to S] [--every K]\n"
    "Renders the demo from the folder that holds data/, at a fixed frame rate.\n"
    "  --size WxH     the picture's size, 16x16 to 16384x16384 (default 1280x720)\n"
    "  --fps N        frames per second, 1 to 240 (default 60)\n"
    "  --frames DIR   write each frame as DIR/frameNNNNN.png (DIR is made when missing)\n"
    "  --audio FILE   write the music as a 16-bit stereo WAV file\n"
    "  --video FILE   write an MP4 video with the music (needs ffmpeg)\n"
    "  --from S       start writing at second S (default 0)\n"
    "  --to S         stop at second S (default: the music's quit mark)\n"
    "  --every K      write every K-th frame (default 1)\n";

// The largest picture the software renderer draws.
const unsigned kSizeLimit = 16384;

struct Options {
    unsigned width = 1280, height = 720, fps = 60, every = 1;
    std::string frames, audio, video;
    double from = 0, to = -1;
    bool help = false;
};

bool wholeNumber(const char* text, unsigned low, unsigned high, unsigned& out) {
    char* end = nullptr;
    unsigned long value = std::strtoul(text, &end, 10);
    if (!*text || !std::isdigit(static_cast<unsigned char>(*text)) || *end || value < low || value > high) return false;
    out = static_cast<unsigned>(value);
    return true;
}

// False with error set to one line naming the flag or value and why.
bool parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        const bool known = a == "--size" || a == "--fps" || a == "--every" || a == "--from" || a == "--to" ||
                           a == "--frames" || a == "--audio" || a == "--video";
        if (!known) {
            error = a + ": unknown option";
            return false;
        }
        if (i + 1 >= argc) {
            error = a + ": needs a value";
            return false;
        }
        const char* v = argv[++i];
        std::string given = a + " " + v + ": ";
        if (a == "--size") {
            if (!parseSize(v, kSizeLimit, o.width, o.height) || o.width < 16 || o.height < 16) {
                error = given + "the size must be WxH from 16x16 to 16384x16384";
                return false;
            }
        } else if (a == "--fps") {
            if (!wholeNumber(v, 1, 240, o.fps)) {
                error = given + "the rate must be 1 to 240";
                return false;
            }
        } else if (a == "--every") {
            if (!wholeNumber(v, 1, 1000000, o.every)) {
                error = given + "must be a whole number, 1 or more";
                return false;
            }
        } else if (a == "--from" || a == "--to") {
            double seconds = 0;
            if (!parseSeconds(v, seconds)) {
                error = given + "must be a number of seconds, 0 or more";
                return false;
            }
            (a == "--from" ? o.from : o.to) = seconds;
        } else {
            if (!*v) {
                error = a + ": needs a file name";
                return false;
            }
            (a == "--frames" ? o.frames : a == "--audio" ? o.audio : o.video) = v;
        }
    }
    if (o.to >= 0 && o.to <= o.from) {
        error = "--to " + trimmed(o.to) + ": must be after --from " + trimmed(o.from);
        return false;
    }
    return true;
}

int usageError(const std::string& line) {
    std::fprintf(stderr, "saltglass-capture: %s\n%s", line.c_str(), kUsage);
    return 2;
}

// Every output can be written before the long work starts: the frames folder is
// made when missing, the files are created (and the ones that were not there
// before removed again). False after one line naming the output and why.
bool checkOutputs(const Options& o) {
    if (!o.frames.empty()) {
        std::error_code ignored;
        if (!std::filesystem::exists(o.frames, ignored)) std::filesystem::create_directories(o.frames, ignored);
        if (!std::filesystem::is_directory(o.frames) || access(o.frames.c_str(), W_OK | X_OK) != 0) {
            std::fprintf(stderr, "saltglass-capture: cannot write frames into %s: %s\n", o.frames.c_str(),
                         std::strerror(errno ? errno : EACCES));
            return false;
        }
    }
    for (const std::string& file : {o.audio, o.video}) {
        if (!file.empty() && !canWriteOutput("saltglass-capture", file)) return false;
    }
    return true;
}

class WavWriter {
public:
    bool open(const std::string& path) {
        file = std::fopen(path.c_str(), "wb");
        if (!file) return false;
        unsigned char header[44] = {};
        return std::fwrite(header, 1, 44, file) == 44;
    }
    // False when the file system refused the bytes (a full disk).
    bool write(const float* stereo, unsigned frames) {
        if (!file) return true;
        std::vector<int16_t> pcm(frames * 2);
        for (unsigned i = 0; i < frames * 2; ++i) {
            float v = std::fmax(-1.0f, std::fmin(1.0f, stereo[i]));
            pcm[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
        }
        bytes += static_cast<uint32_t>(pcm.size() * sizeof(int16_t));
        return std::fwrite(pcm.data(), sizeof(int16_t), pcm.size(), file) == pcm.size() && std::fflush(file) == 0;
    }
    bool close() {
        if (!file) return true;
        auto le32 = [](unsigned char* p, uint32_t v) {
            for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
        };
        unsigned char h[44];
        std::memcpy(h, "RIFF", 4);
        le32(h + 4, 36 + bytes);
        std::memcpy(h + 8, "WAVEfmt ", 8);
        le32(h + 16, 16);
        h[20] = 1, h[21] = 0, h[22] = 2, h[23] = 0;  // PCM, stereo
        le32(h + 24, 44100);
        le32(h + 28, 44100 * 4);
        h[32] = 4, h[33] = 0, h[34] = 16, h[35] = 0;
        std::memcpy(h + 36, "data", 4);
        le32(h + 40, bytes);
        bool ok = std::fseek(file, 0, SEEK_SET) == 0 && std::fwrite(h, 1, 44, file) == 44;
        ok = std::fclose(file) == 0 && ok;
        file = nullptr;
        return ok;
    }
    bool isOpen() const { return file != nullptr; }

private:
    FILE* file = nullptr;
    uint32_t bytes = 0;
};

struct Capture {
    Options options;
    OvRunClock clock;
    unsigned long long frame = 0;  // the frame about to be made
    unsigned long long written = 0;
    WavWriter wav;
    std::string wavPath;
    std::string tempAudio, tempVideo;
    FILE* encoder = nullptr;
    bool reachedEnd = false;
    bool failed = false;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::vector<unsigned char> pixels;

    bool selected(unsigned long long k) const {
        double t = static_cast<double>(k) / options.fps;
        return t >= options.from && (options.to < 0 || t < options.to);
    }

    // The frame just drawn is still in the framebuffer.
    void takeFrame(unsigned long long k) {
        if (!selected(k) || (k - static_cast<unsigned long long>(std::ceil(options.from * options.fps))) % options.every) return;
        if (options.frames.empty() && !encoder) return;
        pixels.resize(static_cast<size_t>(options.width) * options.height * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, static_cast<GLsizei>(options.width), static_cast<GLsizei>(options.height), GL_RGB,
                     GL_UNSIGNED_BYTE, pixels.data());
        if (!options.frames.empty()) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame%05llu.png", written);
            PngImage image;
            image.width = options.width;
            image.height = options.height;
            image.colorType = 2;  // RGB
            image.rows = pixels.data();
            image.bottomUp = true;
            image.compression = 3;
            if (!writePngFile(options.frames + name, image)) fail(options.frames + name);
        }
        if (encoder && std::fwrite(pixels.data(), 1, pixels.size(), encoder) != pixels.size()) fail(options.video);
        ++written;
    }

    // A write that failed ends the run at once with one line naming the file.
    void fail(const std::string& file) {
        int error = errno;
        if (!failed) {
            std::fprintf(stderr, "%scannot write %s: %s\n", isatty(STDERR_FILENO) ? "\nsaltglass-capture: " : "saltglass-capture: ",
                         file.c_str(), std::strerror(error ? error : EIO));
        }
        failed = true;
        getSystem()->requestQuit();
    }

    void step() {
        if (failed) return;
        if (frame > 0) takeFrame(frame - 1);
        if (failed) return;
        double t = static_cast<double>(frame) / options.fps;
        if (options.to >= 0 && t >= options.to - 1e-9) {
            reachedEnd = true;
            getSystem()->requestQuit();
            return;
        }
        clock.step();
        if (selected(frame) && !wav.write(clock.samples().data(), clock.sampleFrames())) fail(wavPath);
        progress(t);
        ++frame;
    }

    void progress(double t) {
        if (!isatty(STDERR_FILENO) || frame % 15 != 0) return;
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        double rate = wall > 0 ? frame / wall : 0;
        std::fprintf(stderr, "\rframe %llu  demo %6.2f s  %5.1f fps", frame, t, rate);
        if (options.to > 0 && rate > 0) std::fprintf(stderr, "  %5.0f s left", (options.to - t) * options.fps / rate);
        std::fprintf(stderr, "   ");
    }

    static void hook(void* self) { static_cast<Capture*>(self)->step(); }
};

bool haveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

std::string tempPath(const char* suffix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/saltglass-capture-XXXXXX" + suffix;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemps(name.data(), static_cast<int>(std::strlen(suffix)));
    if (fd < 0) return "";
    close(fd);
    return name.data();
}

std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
}  // namespace

int main(int argc, char** argv) {
    Capture capture;
    Options& o = capture.options;
    std::string problem;
    if (!parse(argc, argv, o, problem)) return usageError(problem);
    if (o.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!o.video.empty() && !haveFfmpeg()) {
        std::fprintf(stderr, "saltglass-capture: ffmpeg is not installed (Debian package ffmpeg); cannot write %s\n",
                     o.video.c_str());
        return -1;
    }
    // Outputs are named from where the user stands; the data may be elsewhere.
    for (std::string* path : {&o.frames, &o.audio, &o.video}) {
        if (!path->empty()) *path = std::filesystem::absolute(*path).string();
    }
    if (!checkOutputs(o)) return -1;
    if (!enterDataFolder("saltglass-capture")) return -1;
    // A dead encoder shows as a failed write, not as a killed process.
    std::signal(SIGPIPE, SIG_IGN);
    setMessageBox(unattendedBox);
    setPlatform(getHeadlessPlatform());
    setAudioOutput(OV_AUDIO_MANUAL);
    capture.clock.install();
    capture.clock.startFixedStep(o.fps);
    capture.clock.useFixedSeed();
    if (!startUp(argc, argv)) return -1;

    OvDisplaySettings settings = windowedSettings(o.width, o.height);
    OvPlayerApp* app = openPlayer(saltglassDemo(), capture.clock, &settings);
    int result = 0;
    float length = app ? getSystem()->getMusic()->getLength() : 0;
    if (!app) {
        result = -1;
    } else if (o.from >= length) {
        delete app;
        result = usageError("--from " + trimmed(o.from) + ": past the end of the demo (" + trimmed(length) + " s)");
    } else {
        std::string& wavPath = capture.wavPath;
        wavPath = o.audio;
        if (!o.video.empty()) {
            capture.tempAudio = wavPath.empty() ? tempPath(".wav") : "";
            capture.tempVideo = tempPath(".mp4");
            if (wavPath.empty()) wavPath = capture.tempAudio;
            char command[512];
            std::snprintf(command, sizeof command,
                          "ffmpeg -y -loglevel error -f rawvideo -pix_fmt rgb24 -s %ux%u -r %u -i - -vf vflip "
                          "-c:v libx264 -pix_fmt yuv420p %s",
                          o.width, o.height, o.fps, shellQuoted(capture.tempVideo).c_str());
            capture.encoder = popen(command, "w");
        }
        if (!wavPath.empty() && !capture.wav.open(wavPath)) capture.fail(wavPath);
        if (!capture.failed) {
            getSystem()->getMusic()->play();
            setLoopHook(Capture::hook, &capture);
            getSystem()->run();
            setLoopHook(nullptr, nullptr);
        }
        releaseApplication(app);
        if (!capture.wav.close() && !capture.failed) capture.fail(wavPath);
        if (capture.encoder && pclose(capture.encoder) != 0 && !capture.failed) capture.fail(o.video);
        if (!o.video.empty() && !capture.failed) {
            std::string mux = "ffmpeg -y -loglevel error -i " + shellQuoted(capture.tempVideo) + " -i " + shellQuoted(wavPath) +
                              " -c:v copy -c:a aac -b:a 192k -shortest " + shellQuoted(o.video);
            if (std::system(mux.c_str()) != 0) capture.fail(o.video);
        }
        // A file cut short is no result: nothing partial is left to be taken for one.
        if (capture.failed) {
            if (!o.audio.empty()) std::remove(o.audio.c_str());
            if (!o.video.empty()) std::remove(o.video.c_str());
        }
        if (!capture.tempAudio.empty()) std::remove(capture.tempAudio.c_str());
        if (!capture.tempVideo.empty()) std::remove(capture.tempVideo.c_str());
        if (isatty(STDERR_FILENO)) std::fputc('\n', stderr);
        if (capture.failed || getError()->getCount() > 0) result = -1;
    }
    if (result != 0 && getError()->getCount() > 0) {
        std::fprintf(stderr, "saltglass-capture: the run failed; see the log %s\n", getError()->getLogPath());
    }
    shutDown();
    return result;
}
