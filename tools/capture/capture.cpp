// saltglass-capture: renders the demo headless at a fixed frame rate on a virtual
// clock, the music decoded in lock-step on this thread (one frame of samples per
// frame, its marks recorded as the audio thread would), and writes PNG frames, a
// WAV file and, with ffmpeg, an MP4 video. The same arguments give the same files.
// Ctrl-C or SIGTERM gives the run up: what it wrote is taken away again.
#include <GL/gl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "context/platform.h"
#include "core/error.h"
#include "core/holder.h"
#include "core/interrupt.h"
#include "core/loop.h"
#include "core/message_box.h"
#include "demo/saltglass.h"
#include "player/data_folder.h"
#include "player/player_app.h"
#include "player/options.h"
#include "music/music.h"
#include "system/run_clock.h"
#include "system/system.h"
#include "tools/capture/child_process.h"
#include "tools/capture/frame_writer.h"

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
    "  --every K      write every K-th frame (default 1); the video then runs at N/K frames a second\n"
    "Ctrl-C stops the run and removes what it wrote.\n";

// The largest picture the software renderer draws.
const unsigned kSizeLimit = 16384;

struct Options {
    unsigned width = 1280, height = 720, fps = 60, every = 1;
    std::string frames, audio, video;
    double from = 0, to = -1;
    bool help = false;
};

// The frame at second s: the first one whose time is not before s. A time given
// in decimals (2.2 s at 25 frames a second) lands on its own frame, however the
// product rounds.
unsigned long long frameAt(double seconds, unsigned fps) {
    return static_cast<unsigned long long>(std::ceil(seconds * fps - 1e-6));
}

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
    if (o.to >= 0 && frameAt(o.to, o.fps) <= frameAt(o.from, o.fps)) {
        error = "--to " + trimmed(o.to) + ": no frame from --from " + trimmed(o.from) + " to there at " +
                std::to_string(o.fps) + " frames a second";
        return false;
    }
    return true;
}

int usageError(const std::string& line) {
    std::fprintf(stderr, "saltglass-capture: %s\n%s", line.c_str(), kUsage);
    return 2;
}

// Makes the frames folder, with the folders above it that are missing; made lists
// the folders it made, outermost first, so that a run given up takes them away.
OutputCheck prepareFramesFolder(std::string& folder, std::vector<std::string>& made, std::string& reason) {
    auto failed = [&reason](int error) {
        reason = std::strerror(error);
        return error == ENAMETOOLONG ? OUTPUT_BAD_NAME : OUTPUT_FAILED;
    };
    if (!absoluteFromHere(folder, reason)) return OUTPUT_FAILED;
    for (size_t from = 1;;) {
        size_t slash = folder.find('/', from);
        std::string prefix = folder.substr(0, slash);
        if (mkdir(prefix.c_str(), 0777) == 0) {
            made.push_back(prefix);
        } else if (errno != EEXIST) {
            return failed(errno);
        }
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) return failed(errno);
    if (!S_ISDIR(info.st_mode)) return failed(ENOTDIR);
    if (access(folder.c_str(), W_OK | X_OK) != 0) return failed(errno);
    return OUTPUT_OK;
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
    // The frames that are written: from first, every options.every-th, before
    // end. The sound covers every frame from first to end.
    unsigned long long first = 0, end = ~0ull;
    unsigned long long frame = 0;  // the frame about to be made
    unsigned long long written = 0;
    WavWriter wav;
    std::string wavPath;
    std::vector<std::string> madeFolders;  // by the frames folder's check, outermost first
    std::string tempAudio, tempVideo;
    OvHolder<FrameWriter> frameWriter;
    ChildProcess encoder;
    bool audioBegun = false, videoBegun = false;  // this run has written to the user's file
    bool failed = false;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::vector<unsigned char> pixels;

    void chooseFrames() {
        first = frameAt(options.from, options.fps);
        end = options.to < 0 ? ~0ull : frameAt(options.to, options.fps);
    }
    bool inSpan(unsigned long long k) const { return k >= first && k < end; }
    bool isWritten(unsigned long long k) const { return inSpan(k) && (k - first) % options.every == 0; }

    // The frame just drawn is still in the framebuffer.
    void takeFrame(unsigned long long k) {
        if (!isWritten(k) || (!frameWriter && !encoder.running())) return;
        size_t size = static_cast<size_t>(options.width) * options.height * 3;
        if (frameWriter && pixels.size() != size) pixels = frameWriter->spareBuffer(size);
        pixels.resize(size);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, static_cast<GLsizei>(options.width), static_cast<GLsizei>(options.height), GL_RGB,
                     GL_UNSIGNED_BYTE, pixels.data());
        if (encoder.running() && !encoder.write(pixels.data(), pixels.size())) return fail(options.video, errno);
        if (frameWriter) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame%05llu.png", written);
            if (!frameWriter->add(options.frames + name, options.width, options.height, std::move(pixels))) {
                return fail(frameWriter->failedFile(), frameWriter->failedError());
            }
        }
        ++written;
    }

    // A write that failed ends the run at once with one line naming the file
    // (none when a signal is ending the run anyway).
    void fail(const std::string& file, int error) {
        if (!failed && !isInterrupted()) {
            std::fprintf(stderr, "%scannot write %s: %s\n", isatty(STDERR_FILENO) ? "\nsaltglass-capture: " : "saltglass-capture: ",
                         file.c_str(), std::strerror(error ? error : EIO));
        }
        failed = true;
        getSystem()->requestQuit();
    }

    void step() {
        if (failed) return;
        if (isInterrupted()) {
            getSystem()->requestQuit();
            return;
        }
        if (frameWriter && !frameWriter->failedFile().empty()) {
            return fail(frameWriter->failedFile(), frameWriter->failedError());
        }
        if (frame > 0) takeFrame(frame - 1);
        if (failed) return;
        double t = static_cast<double>(frame) / options.fps;
        if (frame >= end) {
            getSystem()->requestQuit();
            return;
        }
        clock.step();
        if (inSpan(frame) && !wav.write(clock.samples().data(), clock.sampleFrames())) return fail(wavPath, errno);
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

    // The run was given up (a failure or a signal): nothing it wrote is left to be
    // taken for a result, the frames folders it made included.
    void discardOutputs() {
        encoder.kill();
        if (frameWriter) {
            frameWriter->abandon();
            for (const std::string& file : frameWriter->files()) std::remove(file.c_str());
        }
        wav.close();
        if (audioBegun) std::remove(options.audio.c_str());
        if (videoBegun) std::remove(options.video.c_str());
        for (auto folder = madeFolders.rbegin(); folder != madeFolders.rend(); ++folder) rmdir(folder->c_str());
    }

    void removeTemporaryFiles() {
        if (!tempAudio.empty()) std::remove(tempAudio.c_str());
        if (!tempVideo.empty()) std::remove(tempVideo.c_str());
    }

    static void hook(void* self) { static_cast<Capture*>(self)->step(); }
};

// A new empty file in $TMPDIR (else /tmp), made exclusively; "" with errno set
// when none can be made.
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

// Starts the encoder: raw RGB frames on its input, at the rate the written frames
// have (every K-th frame of N a second is N/K a second), H.264 into tempVideo.
bool startEncoder(Capture& c, const std::string& ffmpeg) {
    const Options& o = c.options;
    std::string size = std::to_string(o.width) + "x" + std::to_string(o.height);
    std::string rate = std::to_string(o.fps) + "/" + std::to_string(o.every);
    return c.encoder.start(ffmpeg,
                           {"ffmpeg", "-y", "-loglevel", "error", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", size, "-r",
                            rate, "-i", "-", "-vf", "vflip", "-c:v", "libx264", "-pix_fmt", "yuv420p", c.tempVideo},
                           true);
}

// The encoded picture and the sound into the user's video file.
bool muxVideo(const Capture& c, const std::string& ffmpeg) {
    ChildProcess mux;
    return mux.start(ffmpeg,
                     {"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-i", c.tempVideo, "-i", c.wavPath, "-c:v", "copy",
                      "-c:a", "aac", "-b:a", "192k", "-shortest", c.options.video},
                     false) &&
           mux.finish();
}

// The outputs' folders and files can be written; 0, or the exit status after
// one line (for a bad name, the usage too). The frames folder is made.
int checkOutputs(Capture& c) {
    Options& o = c.options;
    std::string given, reason;
    if (!o.frames.empty()) {
        given = o.frames;
        OutputCheck check = prepareFramesFolder(o.frames, c.madeFolders, reason);
        if (check == OUTPUT_BAD_NAME) return usageError("--frames " + given + ": " + reason);
        if (check != OUTPUT_OK) {
            std::fprintf(stderr, "saltglass-capture: cannot write frames into %s: %s\n", o.frames.c_str(), reason.c_str());
            return check;
        }
    }
    for (auto [flag, file] : {std::pair<const char*, std::string*>{"--audio", &o.audio}, {"--video", &o.video}}) {
        if (file->empty()) continue;
        given = *file;
        OutputCheck check = checkOutputFile(*file, reason);
        if (check == OUTPUT_BAD_NAME) return usageError(std::string(flag) + " " + given + ": " + reason);
        if (check != OUTPUT_OK) {
            std::fprintf(stderr, "saltglass-capture: cannot write %s: %s\n", file->c_str(), reason.c_str());
            return check;
        }
    }
    return 0;
}

// Renders and writes; the exit status. A run given up leaves no output behind.
int capture(Capture& c, const std::string& ffmpeg) {
    Options& o = c.options;
    float length = getSystem()->getMusic()->getLength();
    if (o.from >= length) {
        return usageError("--from " + trimmed(o.from) + ": past the end of the demo (" + trimmed(length) + " s)");
    }
    c.chooseFrames();
    c.wavPath = o.audio;
    if (!o.frames.empty()) c.frameWriter = new FrameWriter(2, 4);
    if (!o.video.empty()) {
        if (c.wavPath.empty()) c.wavPath = c.tempAudio = tempPath(".wav");
        if (!c.wavPath.empty()) c.tempVideo = tempPath(".mp4");
        if (c.wavPath.empty() || c.tempVideo.empty()) {
            const char* base = std::getenv("TMPDIR");
            std::fprintf(stderr, "saltglass-capture: cannot make a temporary file in %s: %s\n",
                         base && *base ? base : "/tmp", std::strerror(errno));
            c.failed = true;
            return -1;
        }
        if (!startEncoder(c, ffmpeg)) {
            std::fprintf(stderr, "saltglass-capture: cannot start %s: %s\n", ffmpeg.c_str(), std::strerror(errno));
            return -1;
        }
    }
    if (!c.wavPath.empty()) {
        c.audioBegun = c.wavPath == o.audio;
        if (!c.wav.open(c.wavPath)) c.fail(c.wavPath, errno);
    }
    if (!c.failed) {
        getSystem()->getMusic()->play();
        setLoopHook(Capture::hook, &c);
        getSystem()->run();
        setLoopHook(nullptr, nullptr);
    }
    if (c.frameWriter && !c.failed && !isInterrupted() && !c.frameWriter->finish()) {
        c.fail(c.frameWriter->failedFile(), c.frameWriter->failedError());
    }
    if (!c.wav.close() && !c.failed) c.fail(c.wavPath, errno);
    if (c.encoder.running() && !c.failed && !c.encoder.finish()) c.fail(o.video, EIO);
    if (!o.video.empty() && !c.failed && !isInterrupted()) {
        c.videoBegun = true;
        if (!muxVideo(c, ffmpeg)) c.fail(o.video, EIO);
    }
    return c.failed ? -1 : 0;
}
}  // namespace

int main(int argc, char** argv) {
    // Ctrl-C or SIGTERM from here on gives the run up: it stops within a frame,
    // takes away what it wrote and says so.
    installInterruptHandler();
    Capture c;
    Options& o = c.options;
    std::string problem;
    if (!parse(argc, argv, o, problem)) return usageError(problem);
    if (o.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::string ffmpeg = o.video.empty() ? "" : findProgram("ffmpeg");
    if (!o.video.empty() && ffmpeg.empty()) {
        std::fprintf(stderr, "saltglass-capture: ffmpeg is not installed (Debian package ffmpeg); cannot write %s\n",
                     o.video.c_str());
        return -1;
    }
    int result = checkOutputs(c);
    if (result == 0 && !enterDataFolder("saltglass-capture")) result = -1;
    if (result == 0) {
        // A dead encoder shows as a failed write, not as a killed process.
        std::signal(SIGPIPE, SIG_IGN);
        setMessageBox(unattendedBox);
        setPlatform(getHeadlessPlatform());
        setAudioOutput(OV_AUDIO_MANUAL);
        c.clock.install();
        c.clock.startFixedStep(o.fps);
        c.clock.useFixedSeed();
        if (!startUp(argc, argv)) {
            result = -1;
        } else {
            OvDisplaySettings settings = windowedSettings(o.width, o.height);
            OvPlayerApp* app = openPlayer(saltglassDemo(), c.clock, &settings);
            if (!app) result = -1;
            else if (!isInterrupted()) result = capture(c, ffmpeg);
            if (app) releaseApplication(app);
            if (isatty(STDERR_FILENO)) std::fputc('\n', stderr);
            if (result == 0 && getError()->getCount() > 0) result = -1;
            if (result != 0 && !isInterrupted() && getError()->getCount() > 0) {
                std::fprintf(stderr, "saltglass-capture: the run failed; see the log %s\n", getError()->getLogPath());
            }
            shutDown();
        }
    }
    if (result != 0 || isInterrupted()) c.discardOutputs();
    c.removeTemporaryFiles();
    if (isInterrupted()) {
        int number = interruptSignal();
        std::fprintf(stderr, "saltglass-capture: stopped by %s; removed what this run had written\n",
                     number == SIGTERM ? "SIGTERM" : "SIGINT");
        return 128 + (number ? number : SIGINT);
    }
    return result;
}
