// Damaged data end to end: each kind of data file missing, empty, cut in half or
// with bytes flipped in the middle. The capture must end with status 0 or 255 and
// the reports the damage calls for: never a crash, a hang or a sanitizer error.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>
#include <string>

#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {
struct Outcome {
    int status;       // exit status, or -signal
    std::string err;  // standard error
    std::string log;  // the error log named on standard error, if any
};

Outcome captureWith(const std::string& file, const std::string& damage) {
    TempDir dir;
    fs::create_directory(dir.file("data"));
    for (const auto& e : fs::directory_iterator(std::string(OV_BUILD_DIR) + "/data")) {
        std::string name = e.path().filename().string();
        if (name[0] == '.') continue;
        if (name != file) {
            fs::create_symlink(e.path(), dir.file("data/" + name));
            continue;
        }
        std::string bytes = readWholeFile(e.path().string());
        if (damage == "missing") continue;
        if (damage == "empty") bytes.clear();
        if (damage == "half") bytes.resize(bytes.size() / 2);
        if (damage == "flipped") {
            for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 16 && i < bytes.size(); ++i) bytes[i] ^= 0x5A;
        }
        dir.write("data/" + name, bytes);
    }
    std::string command = "cd '" + dir.path() + "' && timeout 120 '" + std::string(OV_BUILD_DIR) +
                          "/saltglass-capture' --size 160x120 --fps 5 --to 3 2>'" + dir.file("err.txt") + "' >/dev/null";
    int raw = std::system(command.c_str());
    Outcome o{WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw), dir.read("err.txt"), ""};
    size_t at = o.err.find("see the log ");
    if (at != std::string::npos) {
        std::string path = o.err.substr(at + 12, o.err.find('\n', at) - at - 12);
        o.log = readWholeFile(path);
        std::remove(path.c_str());
    }
    return o;
}

std::string firstLine(const std::string& log) {
    size_t a = log.find("\r\n");
    if (a == std::string::npos) return log;
    size_t b = log.find("\r\n", a + 2);
    return log.substr(a + 2, b == std::string::npos ? std::string::npos : b - a - 2);
}

std::vector<std::string> dataFiles() {
    std::vector<std::string> files;
    std::error_code missing;
    for (const auto& e : fs::directory_iterator(std::string(OV_BUILD_DIR) + "/data", missing)) {
        std::string name = e.path().filename().string();
        if (name[0] != '.') files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    return files;
}

class BadData : public ::testing::TestWithParam<std::string> {};
}  // namespace

// Every data file is one case below (each its own test, so that they share the
// processors).
TEST(BadDataFiles, EveryDataFileHasItsCase) { EXPECT_EQ(dataFiles().size(), 51u); }

// Each kind of damage to one data file. Nothing crashes or trips a sanitizer;
// a damage the loaders can see (a missing, empty or cut file, a PNG whose CRC no
// longer matches) ends the run with 255 and a report naming the file. Bytes
// flipped inside a module's samples or a scene's coordinates still make a valid
// file, which may play (0).
TEST_P(BadData, EveryKindOfDamageEndsCleanly) {
    const std::string& file = GetParam();
    bool png = file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0;
    std::printf("%-14s %-8s %6s  %s\n", "file", "damage", "status", "first report");
    for (const char* damage : {"missing", "empty", "half", "flipped"}) {
        Outcome o = captureWith(file, damage);
        std::printf("%-14s %-8s %6d  %s\n", file.c_str(), damage, o.status, firstLine(o.log).c_str());
        std::string what = file + " " + damage + ": " + o.err;
        EXPECT_TRUE(o.status == 0 || o.status == 255) << what;
        bool visible = std::string(damage) != "flipped" || png;
        bool playable = file == "music.xm" && std::string(damage) == "half";  // a shorter song is still a song
        if (visible && !playable) {
            EXPECT_EQ(o.status, 255) << what;
        }
        if (o.status == 255) {
            EXPECT_NE((o.log + o.err).find(file), std::string::npos) << "the report names it: " << what << o.log;
        }
        EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << what;
        EXPECT_EQ(o.err.find(": runtime error:"), std::string::npos) << what;
    }
}

// The case's name is the file's, made a name GoogleTest takes.
INSTANTIATE_TEST_SUITE_P(Files, BadData, ::testing::ValuesIn(dataFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });
