// The programs as a user runs them: saltglass-capture in a folder that holds a
// data/ folder, end to end, on real files.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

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
        std::string command = "cd '" + dir.path() + "' && " + environment + "'" + captureProgram() + "' " + arguments + " 2>'" +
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
    EXPECT_EQ(wav.size(), 44u + 44100u * 4u);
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
             Case{"--from 900 --size 160x120", "--from 900: past the end of the demo"},
             Case{"--colour red", "--colour: unknown option"},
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
    DemoFolder folder;
    std::string err;
    // A file-size limit stands in for a full disk: writes past 64 KiB fail (EFBIG).
    std::string args = "--size 160x120 --fps 10 --to 5 --audio out.wav";
    std::string command = "cd '" + folder.dir.path() + "' && ulimit -f 64 && trap '' XFSZ && '" + captureProgram() +
                          "' " + args + " 2>'" + folder.dir.file("stderr.txt") + "'";
    int status = std::system(("bash -c \"" + command + "\"").c_str());
    err = folder.dir.read("stderr.txt");
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 255) << err;
    EXPECT_NE(err.find("/out.wav: File too large"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(folder.dir.file("out.wav")));
}

TEST(Capture, VideoNeedsFfmpegAndSaysSo) {
    DemoFolder folder;
    std::string err;
    bool have = std::system("command -v ffmpeg >/dev/null 2>&1") == 0;
    int status = folder.run("--size 160x120 --fps 10 --to 1 --video out.mp4", &err);
    if (have) {
        EXPECT_EQ(status, 0) << err;
        EXPECT_GT(fs::file_size(folder.dir.file("out.mp4")), 1000u);
    } else {
        EXPECT_EQ(status, 255);
        EXPECT_NE(err.find("ffmpeg is not installed"), std::string::npos) << err;
    }
}
