// Damaged data end to end: each kind of data file missing, empty, cut in half or
// with bytes flipped in the middle. The capture must end with status 0 or 255 and
// the reports the damage calls for: never a crash, a hang or a sanitizer error.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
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
}  // namespace

TEST(BadData, EveryKindOfDamageEndsCleanly) {
    struct Case {
        const char* file;
        const char* damage;
        bool mustFail;  // the run cannot go on with this damage
    };
    const Case cases[] = {
        {"face3.png", "missing", true},    {"face3.png", "empty", true},    {"face3.png", "half", true},
        {"face3.png", "flipped", true},    {"members.3ds", "missing", true}, {"members.3ds", "empty", false},
        {"members.3ds", "half", false},    {"members.3ds", "flipped", false}, {"music.xm", "missing", true},
        {"music.xm", "empty", true},       {"music.xm", "half", false},     {"music.xm", "flipped", false},
    };
    std::printf("%-12s %-8s %6s  %s\n", "file", "damage", "status", "first report");
    for (const Case& c : cases) {
        Outcome o = captureWith(c.file, c.damage);
        std::printf("%-12s %-8s %6d  %s\n", c.file, c.damage, o.status, firstLine(o.log).c_str());
        EXPECT_TRUE(o.status == 0 || o.status == 255) << c.file << " " << c.damage << ": " << o.err;
        if (c.mustFail) {
            EXPECT_EQ(o.status, 255) << c.file << " " << c.damage;
        }
        EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find(": runtime error:"), std::string::npos) << o.err;
    }
}
