// The programs as a user runs them: saltglass-capture in a folder that holds a
// data/ folder, end to end, on real files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <png.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "music/music.h"
#include "tests/support/test_support.h"
#include "tools/xm/xm_writer.h"

namespace fs = std::filesystem;

namespace {
std::string runCommandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    if (pipe) pclose(pipe);
    return out;
}

std::string captureProgram() { return std::string(OV_BUILD_DIR) + "/saltglass-capture"; }
std::string playerProgram() { return std::string(OV_BUILD_DIR) + "/saltglass"; }

bool haveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1 && command -v ffprobe >/dev/null 2>&1") == 0; }

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// A folder with data/ linked to the generated data, but for the files named.
struct DemoFolder {
    explicit DemoFolder(std::initializer_list<std::string> leaveOut = {}) {
        fs::create_directory(dir.file("data"));
        for (const auto& e : fs::directory_iterator(std::string(OV_BUILD_DIR) + "/data")) {
            std::string name = e.path().filename().string();
            bool skip = false;
            for (const std::string& l : leaveOut) skip = skip || l == name;
            if (!skip && name[0] != '.') fs::create_symlink(e.path(), dir.file("data/" + name));
        }
    }
    // Runs the capture here; its exit status, its standard error in err.
    int run(const std::string& arguments, std::string* err = nullptr, const std::string& environment = "") {
        return runProgram(captureProgram(), arguments, err, environment);
    }
    // Runs program here after the shell words in before (an environment, a cd).
    int runProgram(const std::string& program, const std::string& arguments, std::string* err,
                   const std::string& before = "") {
        std::string command = "cd '" + dir.path() + "' && " + before + "'" + program + "' " + arguments + " 2>'" +
                              dir.file("stderr.txt") + "' >/dev/null";
        int status = std::system(command.c_str());
        if (err) *err = dir.read("stderr.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    TempDir dir;
};

std::vector<unsigned char> readPng(const std::string& path, unsigned& w, unsigned& h) {
    std::vector<unsigned char> rgb;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return rgb;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        w = png_get_image_width(png, info);
        h = png_get_image_height(png, info);
        png_bytepp rows = png_get_rows(png, info);
        for (unsigned y = 0; y < h; ++y) rgb.insert(rgb.end(), rows[y], rows[y] + w * 3);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return rgb;
}

bool hasColour(const std::vector<unsigned char>& rgb, int r, int g, int b, int tolerance) {
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        if (std::abs(rgb[i] - r) + std::abs(rgb[i + 1] - g) + std::abs(rgb[i + 2] - b) <= tolerance) return true;
    }
    return false;
}

// A capture that runs ffmpeg, as the sanitizer build runs it: the leak checker's
// tracer stops the world and then crashes reading the dynamic thread-local
// storage of such a process (a fault of the checker, not a leak; the other
// captures are checked for leaks).
const char* kEncoding = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ";

// Create "hyper", turn the background olive green, shake, delete "hyper", quit.
std::vector<unsigned char> shortScore() { return writeXm(markedSong(64, 2, {{0, 9}, {8, 5}, {16, 21}, {40, 10}, {56, 0}})); }
}  // namespace

TEST(EndToEnd, AShortScoreRunsToItsQuitSignal) {
    DemoFolder folder({"music.xm"});
    std::vector<unsigned char> module = shortScore();
    folder.dir.write("data/music.xm", std::string(module.begin(), module.end()));
    fs::create_directory(folder.dir.file("frames"));
    std::string err;
    ASSERT_EQ(folder.run("--size 320x240 --fps 10 --frames frames", &err), 0) << err;
    // The quit comes on row 56 at 6.72 s: about 68 frames.
    int frames = 0;
    for (const auto& e : fs::directory_iterator(folder.dir.file("frames"))) frames += e.path().extension() == ".png";
    EXPECT_GE(frames, 66);
    EXPECT_LE(frames, 70);
    unsigned w = 0, h = 0;
    std::vector<unsigned char> during = readPng(folder.dir.file("frames/frame00030.png"), w, h);
    EXPECT_EQ(w, 320u);
    EXPECT_TRUE(hasColour(during, 128, 130, 208, 12)) << "the tesseract's lines";
    EXPECT_EQ(std::vector<unsigned char>(during.begin(), during.begin() + 3), (std::vector<unsigned char>{0x90, 0xb3, 0x5f}));
    std::vector<unsigned char> after = readPng(folder.dir.file("frames/frame00055.png"), w, h);
    EXPECT_FALSE(hasColour(after, 128, 130, 208, 12)) << "deleted";
}

TEST(EndToEnd, AMissingImageStopsBeforeTheMusicStarts) {
    DemoFolder folder({"face3.png"});
    std::string err;
    EXPECT_EQ(folder.run("--fps 10 --to 1 --audio out.wav", &err), 255);
    EXPECT_NE(err.find("see the log "), std::string::npos) << err;
    std::string log = readWholeFile(err.substr(err.find("see the log ") + 12, err.find('\n', err.find("see the log ")) -
                                                                                   err.find("see the log ") - 12));
    EXPECT_EQ(log, "Module: Storage\r\nUnable to open file 'data/face3.png'.\r\nNo such file or directory\r\n");
    EXPECT_FALSE(fs::exists(folder.dir.file("out.wav"))) << "the music never started";
}

TEST(Capture, OneSecondAtTenFramesAndItsAudio) {
    DemoFolder folder;
    fs::create_directory(folder.dir.file("a"));
    fs::create_directory(folder.dir.file("b"));
    std::string err;
    ASSERT_EQ(folder.run("--size 320x240 --fps 10 --to 1 --frames a --audio a.wav", &err), 0) << err;
    ASSERT_EQ(folder.run("--size 320x240 --fps 10 --to 1 --frames b --audio b.wav", &err), 0) << err;
    int frames = 0;
    for (const auto& e : fs::directory_iterator(folder.dir.file("a"))) {
        ++frames;
        std::string name = e.path().filename().string();
        EXPECT_EQ(folder.dir.read("a/" + name), folder.dir.read("b/" + name)) << name;
    }
    EXPECT_EQ(frames, 10);
    std::string wav = folder.dir.read("a.wav");
    EXPECT_EQ(wav.size(), 44u + OV_SAMPLE_RATE * 4u);
    EXPECT_EQ(wav, folder.dir.read("b.wav"));
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
}

TEST(Capture, TheWholeDemoEndsOnItsQuitSignal) {
    DemoFolder folder;
    std::string err;
    EXPECT_EQ(folder.run("--size 320x240 --fps 10", &err), 0) << err;
}

// Each bad request: one first line that names what is wrong, then the usage, 2.
TEST(Capture, BadArgumentsAreNamedOnTheFirstLine) {
    DemoFolder folder;
    struct Case {
        const char* args;
        const char* firstLine;
    };
    for (const Case& c : {
             Case{"--fps", "--fps: needs a value"},
             Case{"--size 10", "--size 10: the size must be WxH from 16x16 to 16384x16384"},
             Case{"--size 0x0", "--size 0x0: the size must be WxH from 16x16 to 16384x16384"},
             Case{"--size 20000x20000", "--size 20000x20000: the size must be WxH from 16x16 to 16384x16384"},
             Case{"--fps 0", "--fps 0: the rate must be 1 to 240"},
             Case{"--fps 2.5", "--fps 2.5: the rate must be 1 to 240"},
             Case{"--to 0", "--to 0: must be after --from 0"},
             Case{"--from 2 --to 1", "--to 1: must be after --from 2"},
             Case{"--fps 25 --from 2.21 --to 2.22", "--to 2.22: no frame from --from 2.21 to there at 25 frames a second"},
             Case{"--to 1e20", "--to 1e+20: too large to count in frames at 60 frames a second"},
             Case{"--from 900 --size 160x120", "--from 900: past the end of the demo"},
             Case{"--colour red", "--colour: unknown option"},
             Case{"--loop 60:70", "--loop: the capture renders the demo straight through; a section is looped in the player, with --dev"},
         }) {
        std::string err;
        EXPECT_EQ(folder.run(c.args, &err), 2) << c.args;
        EXPECT_EQ(err.rfind(std::string("saltglass-capture: ") + c.firstLine, 0), 0u) << err;
        EXPECT_NE(err.find("\nusage: saltglass-capture"), std::string::npos) << c.args;
    }
    std::string out = runCommandOutput("'" + captureProgram() + "' --help");
    EXPECT_EQ(out.rfind("usage: saltglass-capture", 0), 0u) << out;
}

// Outputs are checked before the long work: a missing frames folder is made, an
// output that cannot be written is named at once, and nothing is rendered.
TEST(Capture, OutputsAreCheckedBeforeRendering) {
    DemoFolder folder;
    std::string err;
    EXPECT_EQ(folder.run("--size 160x120 --fps 5 --to 1 --frames new/deeper", &err), 0) << err;
    EXPECT_TRUE(fs::exists(folder.dir.file("new/deeper/frame00004.png")));
    folder.dir.write("plain", "a file, not a folder");
    for (const char* args : {"--frames plain/sub", "--audio /nonexistent/x.wav", "--video /nonexistent/x.mp4"}) {
        auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(folder.run(std::string("--size 160x120 --fps 5 ") + args, &err), 255) << args;
        EXPECT_EQ(err.rfind("saltglass-capture: cannot write", 0), 0u) << err;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << "stopped before rendering";
    }
}

// A TMPDIR that does not exist: the log goes to /tmp and the run works.
TEST(Capture, AMissingTmpdirIsNoFailure) {
    DemoFolder folder;
    std::string err;
    EXPECT_EQ(folder.run("--size 160x120 --fps 5 --to 1 --audio a.wav", &err, "TMPDIR=/nonexistent/olvaren "), 0)
        << err;
    EXPECT_EQ(err, "");
}

// A disk that fills during the capture: the run stops, names the file, fails,
// and leaves no partial file to be taken for a result.
TEST(Capture, AFullDiskStopsTheRunAndNamesTheFile) {
    struct Case {
        const char* args;
        const char* named;    // the file the line names
        const char* removed;  // what the run wrote and took away again
    };
    // A file-size limit stands in for a full disk: writes past it fail (EFBIG).
    // A frame at 1920x1080 is larger than 16 KiB, a second of sound too.
    for (const Case& c : {Case{"--size 160x120 --fps 10 --to 5 --audio out.wav", "/out.wav", "out.wav"},
                          Case{"--size 1920x1080 --fps 10 --to 2 --frames made/frames", "/made/frames/frame0000", "made"}}) {
        DemoFolder folder;
        std::string command = "cd '" + folder.dir.path() + "' && ulimit -f 16 && trap '' XFSZ && '" + captureProgram() +
                              "' " + c.args + " 2>'" + folder.dir.file("stderr.txt") + "'";
        int status = std::system(("bash -c \"" + command + "\"").c_str());
        std::string err = folder.dir.read("stderr.txt");
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 255) << c.args << "\n" << err;
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
        EXPECT_NE(err.find(": File too large"), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(folder.dir.file(c.removed))) << c.args;
    }
}

TEST(Capture, VideoNeedsFfmpegAndSaysSo) {
    DemoFolder folder;
    std::string err;
    bool have = std::system("command -v ffmpeg >/dev/null 2>&1") == 0;
    int status = folder.run("--size 160x120 --fps 10 --to 1 --video out.mp4", &err, kEncoding);
    if (have) {
        EXPECT_EQ(status, 0) << err;
        EXPECT_GT(fs::file_size(folder.dir.file("out.mp4")), 1000u);
    } else {
        EXPECT_EQ(status, 255);
        EXPECT_NE(err.find("ffmpeg is not installed"), std::string::npos) << err;
    }
}

// An output the file system cannot take is one line that names it and says why:
// 2 with the usage for a name no file can have, 255 for where it would be. Neither
// program aborts on a loop of links or on a current folder that was deleted.
TEST(Capture, UnusableOutputsAreNamedOnOneLine) {
    DemoFolder folder;
    fs::create_symlink("loop", folder.dir.file("loop"));
    const std::string capture = captureProgram(), player = playerProgram(), longName(300, 'n');
    const std::string here = fs::canonical(folder.dir.path()).string();
    const std::string gone = "mkdir gone && cd gone && rmdir ../gone && ";
    const std::string loops = ": Too many levels of symbolic links";
    struct Case {
        std::string program, before, args;
        int status;
        std::string line;
    };
    for (const Case& c : {
             Case{capture, "", "--frames " + longName, 2, "saltglass-capture: --frames " + longName + ": File name too long"},
             Case{capture, "", "--audio " + longName + ".wav", 2,
                  "saltglass-capture: --audio " + longName + ".wav: File name too long"},
             Case{player, "", "--stats " + longName + ".json", 2, "saltglass: --stats " + longName + ".json: File name too long"},
             Case{capture, "", "--frames loop", 255, "saltglass-capture: cannot write frames into " + here + "/loop" + loops},
             Case{capture, "", "--frames loop/sub", 255, "saltglass-capture: cannot write frames into " + here + "/loop/sub" + loops},
             Case{capture, "", "--video loop/v.mp4", 255, "saltglass-capture: cannot write " + here + "/loop/v.mp4" + loops},
             Case{capture, gone, "--audio a.wav", 255, "saltglass-capture: cannot write a.wav: the current folder no longer exists"},
             Case{capture, gone, "--frames f", 255,
                  "saltglass-capture: cannot write frames into f: the current folder no longer exists"},
             Case{player, gone, "--stats s.json", 255, "saltglass: cannot write s.json: the current folder no longer exists"},
         }) {
        SCOPED_TRACE(c.before + c.program.substr(c.program.rfind('/') + 1) + " " + c.args.substr(0, 40));
        std::string err;
        EXPECT_EQ(folder.runProgram(c.program, c.args, &err, c.before), c.status) << err;
        EXPECT_EQ(firstLine(err), c.line);
        EXPECT_EQ(err.find("\nusage: ") != std::string::npos, c.status == 2) << err;
    }
}

// The player's check of its --stats file leaves a link to a file yet to be made
// as it was (the run itself fails here, with no display).
TEST(Player, TheStatsCheckLeavesALinkAsItWas) {
    DemoFolder folder;
    fs::create_symlink("target.json", folder.dir.file("link.json"));
    std::string err;
    folder.runProgram(playerProgram(), "--stats link.json", &err, "env -u DISPLAY -u WAYLAND_DISPLAY ");
    EXPECT_EQ(fs::read_symlink(folder.dir.file("link.json")), "target.json") << err;
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.dir.file("target.json")))) << err;
}

// One rule picks the frames: from the first frame at or after --from, every K-th,
// before the first frame at or after --to. The sound covers that span from the
// first written frame. Each case is checked against a run that writes it all.
TEST(Capture, FramesAndSoundStartAtTheSameFrame) {
    DemoFolder folder;
    std::string err;
    ASSERT_EQ(folder.run("--size 80x60 --fps 25 --to 2.5 --frames all --audio all.wav", &err), 0) << err;
    const std::string all = folder.dir.read("all.wav");
    const size_t frameBytes = OV_SAMPLE_RATE / 25 * 4;
    struct Case {
        const char* args;
        unsigned first, end, every;
    };
    for (const Case& c : {Case{"--from 2.2 --to 2.4 --every 2", 55, 60, 2}, Case{"--from 2.16 --to 2.36 --every 2", 54, 59, 2},
                          Case{"--from 2.2 --to 2.4", 55, 60, 1}, Case{"--from 0.1 --to 0.3 --every 3", 3, 8, 3}}) {
        SCOPED_TRACE(c.args);
        fs::remove_all(folder.dir.file("part"));
        ASSERT_EQ(folder.run(std::string("--size 80x60 --fps 25 --frames part --audio part.wav ") + c.args, &err), 0) << err;
        unsigned count = 0;
        for (const auto& e : fs::directory_iterator(folder.dir.file("part"))) count += e.path().extension() == ".png";
        EXPECT_EQ(count, (c.end - c.first + c.every - 1) / c.every);
        for (unsigned i = 0; i < count; ++i) {
            char written[32], frame[32];
            std::snprintf(written, sizeof written, "part/frame%05u.png", i);
            std::snprintf(frame, sizeof frame, "all/frame%05u.png", c.first + i * c.every);
            EXPECT_EQ(folder.dir.read(written), folder.dir.read(frame)) << written << " is not " << frame;
        }
        std::string wav = folder.dir.read("part.wav");
        ASSERT_EQ(wav.size(), 44 + (c.end - c.first) * frameBytes);
        EXPECT_TRUE(wav.compare(44, std::string::npos, all, 44 + c.first * frameBytes, (c.end - c.first) * frameBytes) == 0)
            << "the sound does not start at frame " << c.first;
    }
}

// A run to the music's quit mark, however far past it --to lies: picture and
// sound end on the same frame (the quit mark's own frame is never drawn, and its
// sound is not written either). With --every K the sound still covers every
// frame of the span.
TEST(Capture, FramesAndSoundEndAtTheSameFrame) {
    DemoFolder folder;
    const size_t frameBytes = OV_SAMPLE_RATE / 25 * 4;
    struct Case {
        const char* args;
        unsigned every;
    };
    size_t span = 0;  // the frames from --from to the quit mark, as the first case writes them
    for (const Case& c : {Case{"", 1}, Case{"--to 3e14", 1}, Case{"--to 1000 --every 3", 3}}) {
        SCOPED_TRACE(c.args);
        fs::remove_all(folder.dir.file("part"));
        std::string err;
        ASSERT_EQ(folder.run(std::string("--size 80x60 --fps 25 --from 198 --frames part --audio part.wav ") + c.args, &err), 0)
            << err;
        size_t count = 0;
        for (const auto& e : fs::directory_iterator(folder.dir.file("part"))) count += e.path().extension() == ".png";
        if (span == 0) span = count;
        ASSERT_GT(span, 0u);
        EXPECT_EQ(count, (span + c.every - 1) / c.every);
        EXPECT_EQ(folder.dir.read("part.wav").size(), 44 + span * frameBytes)
            << "the sound does not cover the same " << span << " frames";
    }
}

namespace {
// key=value lines of ffprobe about one stream ("v:0", "a:0") of a file.
std::string probe(const std::string& file, const std::string& stream, const std::string& key) {
    std::string out = runCommandOutput("ffprobe -v error -select_streams " + stream + " -show_entries stream=" + key +
                                       " -of default=nw=1:nk=1 '" + file + "'");
    return out.substr(0, out.find('\n'));
}
}  // namespace

// With --every K the video runs at the written frames' rate (N/K a second), so
// picture and sound both last as long as the span of the demo.
TEST(Capture, EveryKthFrameMakesAVideoOfTheWholeSpan) {
    if (!haveFfmpeg()) GTEST_SKIP() << "needs ffmpeg and ffprobe";
    DemoFolder folder;
    struct Case {
        const char* args;
        const char* rate;
        const char* frames;
        double seconds;
    };
    for (const Case& c : {Case{"--fps 10 --to 4 --every 2", "5/1", "20", 4.0}, Case{"--fps 25 --from 1 --to 3 --every 2", "25/2", "25", 2.0},
                          Case{"--fps 30 --to 2 --every 3", "10/1", "20", 2.0}}) {
        SCOPED_TRACE(c.args);
        std::string err;
        ASSERT_EQ(folder.run(std::string("--size 160x120 --video out.mp4 ") + c.args, &err, kEncoding), 0) << err;
        std::string video = folder.dir.file("out.mp4");
        EXPECT_EQ(probe(video, "v:0", "r_frame_rate"), c.rate);
        EXPECT_EQ(probe(video, "v:0", "nb_frames"), c.frames);
        EXPECT_NEAR(std::atof(probe(video, "v:0", "duration").c_str()), c.seconds, 0.1);
        EXPECT_NEAR(std::atof(probe(video, "a:0", "duration").c_str()), c.seconds, 0.1);
    }
}

// ffmpeg is started from an argument vector: with /bin/sh replaced (in a mount
// namespace of the test's own) by a program that only records that it ran, the
// video is still made, under a name full of shell syntax.
TEST(Capture, FfmpegIsStartedWithoutAShell) {
    if (!haveFfmpeg()) GTEST_SKIP() << "needs ffmpeg";
    if (std::system("unshare -rm true >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs user and mount namespaces (unshare -rm)";
    DemoFolder folder;
    folder.dir.write("fake-sh", "#!/bin/bash\necho \"$@\" >> '" + folder.dir.file("shell-ran") + "'\nexit 1\n");
    // (The leak checker's tracer cannot stop the world in a user namespace: the
    // sanitizer build checks leaks in the other captures.)
    folder.dir.write("run.sh", "mount --bind \"$1\" /bin/sh || exit 77\n"
                               "export ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"\n"
                               "cd \"$2\" && exec \"$3\" --size 160x120 --fps 10 --to 1 "
                               "--video \"it's \\$(touch shell-ran) a;b.mp4\"\n");
    fs::permissions(folder.dir.file("fake-sh"), fs::perms::owner_all);
    int status = std::system(("unshare -rm bash '" + folder.dir.file("run.sh") + "' '" + folder.dir.file("fake-sh") + "' '" +
                              folder.dir.path() + "' '" + captureProgram() + "' 2>'" + folder.dir.file("stderr.txt") + "'")
                                 .c_str());
    ASSERT_NE(WEXITSTATUS(status), 77) << "could not replace /bin/sh";
    EXPECT_EQ(WEXITSTATUS(status), 0) << folder.dir.read("stderr.txt");
    EXPECT_FALSE(fs::exists(folder.dir.file("shell-ran"))) << folder.dir.read("shell-ran");
    std::error_code ignored;
    EXPECT_GT(fs::file_size(folder.dir.file("it's $(touch shell-ran) a;b.mp4"), ignored), 1000u);
}

namespace {
// The capture running in the background in folder, TMPDIR and PATH as given;
// encodes: it runs ffmpeg to the end, without the leak checker (see kEncoding).
class Running {
public:
    Running(const DemoFolder& folder, const std::vector<std::string>& args, const std::string& tmp, const std::string& path,
            bool encodes = false) {
        pid = fork();
        if (pid != 0) return;
        int err = open(folder.dir.file("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0 || dup2(err, STDERR_FILENO) < 0 || chdir(folder.dir.path().c_str()) != 0) _exit(126);
        setenv("TMPDIR", tmp.c_str(), 1);
        setenv("PATH", path.c_str(), 1);
        if (encodes) {
            const char* asan = std::getenv("ASAN_OPTIONS");
            setenv("ASAN_OPTIONS", ((asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0").c_str(), 1);
        }
        std::vector<char*> argv{const_cast<char*>("saltglass-capture")};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(captureProgram().c_str(), argv.data());
        _exit(127);
    }
    ~Running() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    // The exit status when it ends within seconds; -1 when it runs on (it is then
    // killed), or was killed by a signal.
    int waitExit(double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10000);
        }
        return -1;
    }
    pid_t pid = -1;
};

bool waitFor(const std::function<bool()>& ready, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > until) return false;
        usleep(10000);
    }
    return true;
}

// True when the pipe that is process pid's standard input holds all it can: its
// writer waits for a reader.
bool inputPipeIsFull(pid_t pid) {
    int input = open(("/proc/" + std::to_string(pid) + "/fd/0").c_str(), O_RDONLY | O_NONBLOCK);
    if (input < 0) return false;
    int waiting = 0, size = fcntl(input, F_GETPIPE_SZ);
    bool full = size > 0 && ioctl(input, FIONREAD, &waiting) == 0 && waiting >= size;
    close(input);
    return full;
}

std::string realFfmpeg() { return firstLine(runCommandOutput("command -v ffmpeg")); }
}  // namespace

// Ctrl-C or SIGTERM at any stage stops the run within a second: the frames, the
// sound, the video and the folders this run made are taken away with the
// temporary files, one line says so, and the status is 128 + the signal. An
// encoder that has stopped reading holds nothing up: it is ended.
TEST(Capture, ASignalStopsTheRunAndTakesAwayWhatItWrote) {
    const bool video = haveFfmpeg();
    struct Case {
        const char* stage;
        int signal;
    };
    for (const Case& c : {Case{"loading", SIGTERM}, Case{"rendering", SIGINT}, Case{"rendering", SIGTERM},
                          Case{"muxing", SIGINT}, Case{"encoding", SIGINT}}) {
        SCOPED_TRACE(std::string(c.stage) + " " + strsignal(c.signal));
        const std::string stage = c.stage;
        if (stage == "muxing" && !video) continue;
        DemoFolder folder;
        fs::create_directory(folder.dir.file("tmp"));
        fs::create_directory(folder.dir.file("bin"));
        if (stage == "encoding") {
            // An encoder that never reads its input: the capture's first frame
            // fills the pipe.
            folder.dir.write("bin/ffmpeg", "#!/bin/sh\necho $$ > '" + folder.dir.file("encoder.pid") + "'\nexec sleep 60\n");
        } else {
            // The encoder is ffmpeg itself; the step that joins picture and sound
            // makes its output and then hangs.
            folder.dir.write("bin/ffmpeg", "#!/bin/sh\ncase \" $* \" in *\" rawvideo \"*) exec '" + realFfmpeg() +
                                               "' \"$@\";; esac\nfor last; do :; done\n: > \"$last\"\nexec sleep 60\n");
        }
        fs::permissions(folder.dir.file("bin/ffmpeg"), fs::perms::owner_all);
        const bool standIn = stage == "muxing" || stage == "encoding";
        std::vector<std::string> args{"--size", "320x240", "--fps", "10", "--to", stage == "muxing" ? "2" : "100",
                                      "--frames", "made/frames", "--audio", "a.wav"};
        if (video || stage == "encoding") args.insert(args.end(), {"--video", "v.mp4"});
        const std::string path = (standIn ? folder.dir.file("bin") + ":" : "") + std::getenv("PATH");
        Running capture(folder, args, folder.dir.file("tmp"), path);
        pid_t encoder = -1;
        std::function<bool()> ready = [&] {
            if (stage == "loading") {
                for (const auto& e : fs::directory_iterator(folder.dir.file("tmp"))) {
                    if (e.path().filename().string().rfind("olv", 0) == 0) return true;  // its log: started up
                }
                return false;
            }
            if (stage == "encoding") {
                encoder = std::atoi(folder.dir.read("encoder.pid").c_str());
                return encoder > 0 && inputPipeIsFull(encoder);
            }
            return fs::exists(folder.dir.file(stage == "rendering" ? "made/frames/frame00005.png" : "v.mp4"));
        };
        ASSERT_TRUE(waitFor(ready, 60)) << folder.dir.read("stderr.txt");
        kill(capture.pid, c.signal);
        // Within a second here; the bound leaves room for a sanitizer build on a
        // busy machine (three seconds were passed there), and is still far below
        // what a run that went on would take (the rest of its 1000 frames, or the
        // encoder's 60 s).
        EXPECT_EQ(capture.waitExit(15), 128 + c.signal);
        EXPECT_EQ(folder.dir.read("stderr.txt"), std::string("saltglass-capture: stopped by ") +
                                                     (c.signal == SIGINT ? "SIGINT" : "SIGTERM") +
                                                     "; removed what this run had written\n");
        for (const char* left : {"made", "a.wav", "v.mp4"}) EXPECT_FALSE(fs::exists(folder.dir.file(left))) << left;
        EXPECT_TRUE(fs::is_empty(folder.dir.file("tmp"))) << fs::directory_iterator(folder.dir.file("tmp"))->path();
        if (encoder > 0 && kill(encoder, 0) == 0) {
            ADD_FAILURE() << "the encoder still runs";
            kill(encoder, SIGKILL);
        }
    }
}

// Ctrl-C after the last output is complete keeps them all: the run's status is
// its own. The step that joins picture and sound is ffmpeg; as it ends, it holds
// the capture still (SIGSTOP), sends it SIGINT and lets it go on (SIGCONT) only
// once it has itself ended, so the signal comes after the video is whole.
TEST(Capture, ASignalAfterTheLastOutputKeepsThem) {
    if (!haveFfmpeg()) GTEST_SKIP() << "needs ffmpeg";
    DemoFolder folder;
    fs::create_directory(folder.dir.file("tmp"));
    fs::create_directory(folder.dir.file("bin"));
    folder.dir.write("bin/ffmpeg", "#!/bin/bash\n"
                                   "real='" + realFfmpeg() + "' capture=$PPID\n"
                                   "case \" $* \" in *\" rawvideo \"*) exec \"$real\" \"$@\";; esac\n"
                                   "\"$real\" \"$@\" || exit\n"
                                   "state() { cut -d' ' -f3 \"/proc/$1/stat\"; }\n"
                                   "kill -STOP $capture\n"
                                   "until [ \"$(state $capture)\" = T ]; do sleep 0.01; done\n"
                                   "kill -INT $capture && : > '" + folder.dir.file("signalled") + "'\n"
                                   "(until [ \"$(state $$)\" = Z ]; do sleep 0.01; done; kill -CONT $capture) &\n"
                                   "exit 0\n");
    fs::permissions(folder.dir.file("bin/ffmpeg"), fs::perms::owner_all);
    Running capture(folder,
                    {"--size", "160x120", "--fps", "10", "--to", "1", "--frames", "made/frames", "--audio", "a.wav",
                     "--video", "v.mp4"},
                    folder.dir.file("tmp"), folder.dir.file("bin") + ":" + std::getenv("PATH"), true);
    EXPECT_EQ(capture.waitExit(60), 0) << folder.dir.read("stderr.txt");
    ASSERT_TRUE(fs::exists(folder.dir.file("signalled"))) << "the signal was not sent";
    EXPECT_EQ(folder.dir.read("stderr.txt"), "");
    EXPECT_TRUE(fs::exists(folder.dir.file("made/frames/frame00009.png")));
    EXPECT_EQ(folder.dir.read("a.wav").size(), 44u + OV_SAMPLE_RATE * 4u);
    EXPECT_EQ(probe(folder.dir.file("v.mp4"), "v:0", "nb_frames"), "10");
    EXPECT_TRUE(fs::is_empty(folder.dir.file("tmp"))) << fs::directory_iterator(folder.dir.file("tmp"))->path();
}

// The player started with --capture is the capture tool: the same files, and its
// messages under the capture tool's name.
TEST(Capture, ThePlayersCaptureFlagIsTheCaptureTool) {
    DemoFolder folder;
    const std::string args = "--size 96x64 --fps 10 --from 9 --to 10 --every 3 --frames ";
    ASSERT_EQ(folder.run(args + "tool --audio tool.wav"), 0);
    const std::string player = std::string(OV_BUILD_DIR) + "/saltglass";
    std::string err;
    ASSERT_EQ(folder.runProgram(player, "--capture " + args + "flag --audio flag.wav", &err), 0) << err;
    EXPECT_EQ(folder.dir.read("flag.wav"), folder.dir.read("tool.wav"));
    EXPECT_FALSE(folder.dir.read("tool.wav").empty());
    for (const char* frame : {"frame00000.png", "frame00003.png"}) {
        EXPECT_FALSE(folder.dir.read(std::string("tool/") + frame).empty()) << frame;
        EXPECT_EQ(folder.dir.read(std::string("flag/") + frame), folder.dir.read(std::string("tool/") + frame)) << frame;
    }
    EXPECT_EQ(folder.runProgram(player, "--capture --fps 0", &err), 2);
    EXPECT_EQ(err.rfind("saltglass-capture: --fps 0: ", 0), 0u) << err;
}
