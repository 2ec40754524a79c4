// The capture: renders a demo headless at a fixed frame rate on the run's fixed
// steps, the music decoded in lock-step on this thread (one frame of samples per
// frame, its marks recorded as the audio thread would), and writes PNG frames, a
// WAV file and, with ffmpeg, an MP4 video. The same arguments give the same files.
#include <GL/gl.h>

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
#include "core/console.h"
#include "core/error.h"
#include "core/file_system.h"
#include "core/holder.h"
#include "core/interrupt.h"
#include "core/loop.h"
#include "core/message_box.h"
#include "player/data_folder.h"
#include "player/output_check.h"
#include "player/player_app.h"
#include "player/capture.h"
#include "player/capture_options.h"
#include "player/options.h"
#include "player/wav_writer.h"
#include "music/music.h"
#include "system/run_clock.h"
#include "system/system.h"
#include "player/child_process.h"
#include "player/frame_writer.h"

namespace {
struct Capture {
    Capture(const char* name, const char* program) : name(name), tempStem(std::string(program) + "-capture") {}
    const char* name;      // in messages
    std::string tempStem;  // of the temporary files' names
    OvCaptureOptions options;
    OvRunClock clock;
    // The frames that are written: from first, every options.every-th, before
    // end. The sound covers every frame from first to end.
    unsigned long long first = 0, end = ~0ull;
    unsigned long long written = 0;
    OvWavWriter wav;
    std::string wavPath;
    std::vector<std::string> madeFolders;  // by the frames folder's check, outermost first
    std::string tempAudio, tempVideo;
    OvHolder<FrameWriter> frameWriter;
    ChildProcess encoder;
    bool audioBegun = false, videoBegun = false;  // this run has written to the user's file
    bool failed = false;
    bool complete = false;  // every output is written whole: a later signal changes nothing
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
            std::fprintf(stderr, "%s%s: cannot write %s: %s\n", isTerminal(stderr) ? "\n" : "", name, file.c_str(),
                         std::strerror(error ? error : EIO));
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
        unsigned long long frame = clock.nextFrame();  // the frame about to be made
        if (frame > 0) finishFrame(frame - 1);
        if (failed) return;
        if (frame >= end) {
            getSystem()->requestQuit();
            return;
        }
        clock.step();
        progress(frame, clock.lastSeconds());
    }

    // Frame k has been drawn: its picture is taken and its sound, which the clock
    // holds until the next step, written with it. So picture and sound end on
    // the same frame: the one the quit mark stops is never drawn, and its sound
    // is not written either.
    void finishFrame(unsigned long long k) {
        takeFrame(k);
        if (failed) return;
        if (inSpan(k) && !wav.write(clock.samples().data(), clock.sampleFrames())) fail(wavPath, errno);
    }

    void progress(unsigned long long frame, double t) {
        if (!isTerminal(stderr) || frame % 15 != 0) return;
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
            for (const std::string& file : frameWriter->files()) removeFile(file);
        }
        wav.close();
        if (audioBegun) removeFile(options.audio);
        if (videoBegun) removeFile(options.video);
        for (auto folder = madeFolders.rbegin(); folder != madeFolders.rend(); ++folder) removeFolder(*folder);
    }

    void removeTemporaryFiles() {
        if (!tempAudio.empty()) removeFile(tempAudio);
        if (!tempVideo.empty()) removeFile(tempVideo);
    }

    // A signal gave the run up: it came before every output was complete.
    bool stopped() const { return isInterrupted() && !complete; }

    static void hook(void* self) { static_cast<Capture*>(self)->step(); }
};

// A new empty temporary file, made exclusively; "" with errno set when none can
// be made.
std::string tempPath(const std::string& stem, const char* suffix) {
    std::string path;
    FILE* file = createTemporaryFile((stem + "-").c_str(), suffix, path);
    if (!file) return "";
    std::fclose(file);
    return path;
}

// Starts the encoder: raw RGB frames on its input, at the rate the written frames
// have (every K-th frame of N a second is N/K a second), H.264 into tempVideo.
bool startEncoder(Capture& c, const std::string& ffmpeg) {
    const OvCaptureOptions& o = c.options;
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
    OvCaptureOptions& o = c.options;
    std::string given, reason;
    if (!o.frames.empty()) {
        given = o.frames;
        OutputCheck check = prepareOutputFolder(o.frames, c.madeFolders, reason);
        if (check == OUTPUT_BAD_NAME) {
            return usageError(c.name, "--frames " + given + ": " + reason, captureUsage(c.name));
        }
        if (check != OUTPUT_OK) {
            std::fprintf(stderr, "%s: cannot write frames into %s: %s\n", c.name, o.frames.c_str(), reason.c_str());
            return check;
        }
    }
    for (auto [flag, file] : {std::pair<const char*, std::string*>{"--audio", &o.audio}, {"--video", &o.video}}) {
        if (file->empty()) continue;
        given = *file;
        OutputCheck check = checkOutputFile(*file, reason);
        if (check == OUTPUT_BAD_NAME) {
            return usageError(c.name, std::string(flag) + " " + given + ": " + reason, captureUsage(c.name));
        }
        if (check != OUTPUT_OK) {
            std::fprintf(stderr, "%s: cannot write %s: %s\n", c.name, file->c_str(), reason.c_str());
            return check;
        }
    }
    return 0;
}

// Renders and writes; the exit status. A run given up leaves no output behind.
int capture(Capture& c, const std::string& ffmpeg) {
    OvCaptureOptions& o = c.options;
    double length = getSystem()->getMusic()->getLength();
    if (OvSeek::isPastEnd(o.from, length)) {
        return usageError(c.name,
                          "--from " + trimmedSeconds(o.from) + ": past the end of the demo (" + trimmedSeconds(length) +
                              " s)",
                          captureUsage(c.name));
    }
    c.chooseFrames();
    c.wavPath = o.audio;
    if (!o.frames.empty()) c.frameWriter = new FrameWriter(2, 4);
    if (!o.video.empty()) {
        if (c.wavPath.empty()) c.wavPath = c.tempAudio = tempPath(c.tempStem, ".wav");
        if (!c.wavPath.empty()) c.tempVideo = tempPath(c.tempStem, ".mp4");
        if (c.wavPath.empty() || c.tempVideo.empty()) {
            int error = errno;
            std::vector<std::string> folders = temporaryFolders();
            std::fprintf(stderr, "%s: cannot make a temporary file in %s: %s\n", c.name,
                         folders.empty() ? "the temporary folder" : folders.back().c_str(), std::strerror(error));
            c.failed = true;
            return -1;
        }
        if (!startEncoder(c, ffmpeg)) {
            std::fprintf(stderr, "%s: cannot start %s: %s\n", c.name, ffmpeg.c_str(), std::strerror(errno));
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
        // The mux is given up on a signal (muxVideo fails): a video it made is whole.
        if (!muxVideo(c, ffmpeg)) c.fail(o.video, EIO);
        else c.complete = true;
    } else {
        c.complete = !c.failed && !isInterrupted();
    }
    return c.failed ? -1 : 0;
}
}  // namespace

int ovCaptureMain(const OvDemoDescription& demo, const char* name, int argc, char** argv) {
    std::string problem;
    if (!useUtf8Arguments(argc, argv, problem)) return usageError(name, problem, captureUsage(name));
    // Ctrl-C or SIGTERM from here on gives the run up: it stops within a frame,
    // takes away what it wrote and says so. Once every output is complete, a
    // signal changes nothing: the files stay and the status is the run's own.
    installInterruptHandler();
    Capture c(name, demo.program);
    OvCaptureOptions& o = c.options;
    if (!parseCaptureOptions(argc, argv, o, problem)) return usageError(name, problem, captureUsage(name));
    if (o.help) {
        std::fputs(captureUsage(name).c_str(), stdout);
        return 0;
    }
    std::string ffmpeg = o.video.empty() ? "" : findProgram("ffmpeg");
    if (!o.video.empty() && ffmpeg.empty()) {
        std::fprintf(stderr, "%s: ffmpeg is not installed (%s); cannot write %s\n", name,
                     howToInstall("ffmpeg").c_str(), o.video.c_str());
        return -1;
    }
    int result = checkOutputs(c);
    if (result == 0 && !enterDataFolder(name, demo.program)) result = -1;
    if (result == 0) {
        // A dead encoder shows as a failed write, not as a killed process.
        ignoreBrokenPipes();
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
            OvPlayerApp* app = openPlayer(demo, c.clock, &settings);
            if (!app) result = -1;
            else if (!isInterrupted()) result = capture(c, ffmpeg);
            if (app) releaseApplication(app);
            if (isTerminal(stderr)) std::fputc('\n', stderr);
            if (result == 0 && getError()->getCount() > 0) result = -1;
            if (result != 0 && !c.stopped() && getError()->getCount() > 0 && getError()->getLogPath()) {
                std::fprintf(stderr, "%s: the run failed; see the log %s\n", name, getError()->getLogPath());
            }
            shutDown();
        }
    }
    if (result != 0 || c.stopped()) c.discardOutputs();
    c.removeTemporaryFiles();
    if (c.stopped()) {
        int number = interruptSignal();
        std::fprintf(stderr, "%s: stopped by %s; removed what this run had written\n", name,
                     number == SIGTERM ? "SIGTERM" : "SIGINT");
        return 128 + (number ? number : SIGINT);
    }
    return result;
}
