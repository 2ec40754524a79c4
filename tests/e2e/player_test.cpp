// The player as a viewer starts it, on a real X server with a window manager
// (run through with-x.sh): the dialog and the question answered with real key
// presses, the picture read off the screen, Escape and signals, read-only data
// found from another folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/test_support.h"
#include "tests/support/x_support.h"
#include "tools/xm/xm_writer.h"

namespace fs = std::filesystem;

namespace {
const std::string kBuild = OV_BUILD_DIR;

void sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// One run of the program in its own process, standard error kept in a file.
class Player {
public:
    Player(const std::vector<std::string>& args, const std::string& folder, const std::string& program = "",
           const std::string& tmpdir = "") {
        std::string binary = program.empty() ? kBuild + "/saltglass" : program;
        pid = fork();
        if (pid == 0) {
            int err = open(errPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (err >= 0) dup2(err, STDERR_FILENO);
            if (chdir(folder.c_str()) != 0) _exit(100);
            keepOnlyASessionsEnvironment(tmpdir);
            std::vector<char*> argv{const_cast<char*>(binary.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(binary.c_str(), argv.data());
            _exit(101);
        }
    }
    ~Player() {
        if (pid > 0 && !exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    std::string errPath() const { return dir.file("stderr.txt"); }

    // The run sees what a viewer's session gives it (the display, the path, a
    // home and a runtime folder of its own) and nothing of what started the
    // tests: no sound server, bus or toolkit setting of theirs leaks in.
    void keepOnlyASessionsEnvironment(const std::string& tmpdir) {
        std::vector<std::pair<std::string, std::string>> kept;
        for (const char* name : {"PATH", "DISPLAY", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "LP_NUM_THREADS"}) {
            if (const char* value = std::getenv(name)) kept.emplace_back(name, value);
        }
        std::string tmp = tmpdir.empty() ? (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "") : tmpdir;
        clearenv();
        for (const auto& [name, value] : kept) setenv(name.c_str(), value.c_str(), 1);
        if (!tmp.empty()) setenv("TMPDIR", tmp.c_str(), 1);
        setenv("LANG", "C.UTF-8", 1);
        std::string home = dir.file("home"), runtime = dir.file("runtime");
        mkdir(home.c_str(), 0755);
        mkdir(runtime.c_str(), 0700);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    std::string err() const { return readWholeFile(errPath()); }

    // The exit status (255 for -1), -signal, or -1000 when it did not end in time.
    // A run ended with Escape is given kStateDeadline: the end is what is
    // checked, and a sanitizer build on a busy machine takes seconds to tear
    // down; where the time itself is checked the bound is short.
    int waitExit(double seconds) {
        for (auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
             std::chrono::steady_clock::now() < end; sleepFor(0.05)) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            }
        }
        return -1000;
    }
    void signal(int number) { kill(pid, number); }

    // What a failure to find a window needs to be understood: what the run said,
    // the windows the window manager and the server know, and where the program is.
    std::string diagnose() const {
        std::string p = std::to_string(pid);
        return "\n--- standard error:\n" + err() + "--- windows:\n" + runCommand("wmctrl -l 2>&1") +
               runCommand("xwininfo -root -tree 2>&1 | grep -v 'has no name' | head -40") + "--- process:\n" +
               runCommand("grep -E '^(State|Threads)' /proc/" + p + "/status 2>&1") +
               runCommand("timeout 30 gdb -p " + p + " -batch -ex 'thread apply all bt 12' 2>/dev/null | grep '^#' | head -60");
    }

    TempDir dir;
    pid_t pid = -1;
    bool exited = false;
};

std::string waitForWindow(const std::string& title) {
    std::string id;
    waitUntil([&] { return !(id = findWindow(title)).empty(); });
    return id;
}

// Real key presses into the window once the window manager has made it active.
void pressIn(const std::string& window, const std::string& keys) {
    runCommand("xdotool windowactivate --sync " + window + " >/dev/null 2>&1; xdotool key " + keys);
}

// The software-renderer question, answered with Return (Yes is its default).
std::string answerQuestionThenFindDemo() {
    std::string question = waitForWindow("Olvaren");
    if (question.empty()) return "";
    pressIn(question, "Return");
    return waitForWindow("Saltglass - Olvaren");
}

// The colour of one pixel of a window, as ImageMagick prints it: "(r,g,b)".
std::string pixelOf(const std::string& windowOrFile, int x, int y) {
    std::string crop = " -depth 8 -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) + " txt:- 2>/dev/null";
    bool window = windowOrFile.rfind("0x", 0) == 0;
    std::string out = runCommand(window ? "import -window " + windowOrFile + crop : "convert '" + windowOrFile + "'" + crop);
    size_t open = out.find('(', out.find('\n'));
    size_t close = out.find(')', open);
    if (open == std::string::npos || close == std::string::npos) return "";
    return out.substr(open, close - open + 1);
}

// Waits until the pixel at (8, 8) shows colour.
bool showsColour(const std::string& window, const std::string& colour) {
    return waitUntil([&] { return pixelOf(window, 8, 8) == colour; });
}

// How many distinct colours a screenshot of the window has (1 for a blank screen).
int coloursOf(const std::string& window) {
    TempDir shot;
    std::string out = runCommand("import -window " + window + " '" + shot.file("s.png") + "' 2>/dev/null && convert '" +
                                 shot.file("s.png") + "' -scale 160x90 -format %k info: 2>/dev/null");
    return std::atoi(out.c_str());
}
}  // namespace

TEST(PlayerOnScreen, DefaultFullScreenStaysMappedShowsThePictureAndEndsOnEscape) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run through with-x.sh)";
    TempDir logs;
    Player player({}, kBuild, "", logs.path());
    std::string dialog = waitForWindow("Olvaren Display Settings");
    ASSERT_FALSE(dialog.empty()) << player.diagnose();
    // Return anywhere in the dialog is OK; the focus starts on the mode list.
    pressIn(dialog, "Return");
    std::string demo = answerQuestionThenFindDemo();
    ASSERT_FALSE(demo.empty()) << player.diagnose();
    // The demo opens on a plain background; its first figures come within seconds.
    // By then the window has been mapped, made full screen and given the focus.
    int colours = 0;
    waitUntil([&] { return (colours = coloursOf(demo)) > 2; });
    EXPECT_GT(colours, 2) << "the screen shows a picture, not a blank";
    std::string info = runCommand("xwininfo -id " + demo);
    EXPECT_NE(info.find("Map State: IsViewable"), std::string::npos) << info;
    std::string state = runCommand("xprop -id " + demo + " _NET_WM_STATE");
    EXPECT_EQ(state.find("HIDDEN"), std::string::npos) << state;
    EXPECT_NE(state.find("FULLSCREEN"), std::string::npos) << state;
    std::string focus = runCommand("xdotool getwindowfocus");
    EXPECT_EQ(std::stol(focus), std::stol(demo, nullptr, 16));
    runCommand("xdotool key Escape");
    EXPECT_EQ(player.waitExit(kStateDeadline), 0) << player.diagnose();
    // No sound card here: one notice, no library noise, and no log left behind.
    std::string err = player.err();
    EXPECT_EQ(err.find("ALSA"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_empty(logs.path())) << "a run that ended well leaves no file";
}

TEST(PlayerOnScreen, FromSecondHundredFiftyShowsTheLettersSceneAsTheCaptureDrawsIt) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run through with-x.sh)";
    TempDir frames;
    std::string capture = "cd '" + kBuild + "' && ./saltglass-capture --size 640x360 --from 150 --to 150.01 --frames '" +
                          frames.path() + "' 2>&1";
    runCommand(capture);
    std::string expected = pixelOf(frames.file("frame00000.png"), 8, 8);
    ASSERT_FALSE(expected.empty()) << "the capture drew no frame at 150 s";

    TempDir out;
    Player player({"--window", "640x360", "--from", "150", "--mute", "--stats", out.file("stats.json")}, "/");
    auto started = std::chrono::steady_clock::now();
    std::string demo = answerQuestionThenFindDemo();
    ASSERT_FALSE(demo.empty()) << player.diagnose();
    std::string seen;
    waitUntil([&] { return (seen = pixelOf(demo, 8, 8)) == expected; });
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(seen, expected) << "the background of the scene at 150 s";
    // The second is reached by a replay, not by playing up to it: that would take
    // 150 s. A few seconds here, up to half a minute for a sanitizer build on a
    // busy machine; the bound is between.
    EXPECT_LT(took, 60.0) << "the scene shows within seconds";
    // A few seconds of frames for the statistics to count (the time is the point).
    sleepFor(3);
    pressIn(demo, "Escape");
    EXPECT_EQ(player.waitExit(kStateDeadline), 0) << player.diagnose();
    // Escape is a clean end: the frame times are written, by scene.
    std::string text = out.read("stats.json");
    nlohmann::json stats = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(stats.is_discarded()) << text;
    EXPECT_TRUE(stats["scenes"]["font"].contains("p99_ms")) << text;
    // Xvfb's swaps return at once: the demo still draws about as many frames as
    // the screen refreshes (a few more while it first watches the swaps), not
    // as many as the processors can.
    double drawn = stats["frames"].get<double>(), seconds = stats["seconds"].get<double>();
    ASSERT_GT(seconds, 2.0) << text;
    EXPECT_LE(drawn / seconds, 1.25 * stats["refresh_hz"].get<double>()) << text;
}

// Ctrl-C or SIGTERM at any moment ends the program within a second: before the
// run as Cancel does (status 255), during it as Escape does (0).
TEST(PlayerOnScreen, SignalsEndTheProgramAtEveryStage) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run through with-x.sh)";
    struct Case {
        const char* stage;
        int signal;
        int status;
    };
    // The run is under way once its picture shows: the background at 10 s.
    const std::string greenGrey = "(94,118,95)";
    for (const Case& c : {Case{"dialog", SIGINT, 255}, Case{"question", SIGTERM, 255}, Case{"run", SIGINT, 0},
                          Case{"run", SIGTERM, 0}}) {
        SCOPED_TRACE(std::string(c.stage) + " " + strsignal(c.signal));
        std::string stage = c.stage;
        Player player(stage == "dialog" ? std::vector<std::string>{}
                                        : std::vector<std::string>{"--window", "320x240", "--mute", "--from", "10"},
                      kBuild);
        if (stage == "dialog") {
            ASSERT_FALSE(waitForWindow("Olvaren Display Settings").empty()) << player.diagnose();
        } else if (stage == "question") {
            ASSERT_FALSE(waitForWindow("Olvaren").empty()) << player.diagnose();
        } else {
            std::string demo = answerQuestionThenFindDemo();
            ASSERT_FALSE(demo.empty()) << player.diagnose();
            ASSERT_TRUE(showsColour(demo, greenGrey)) << player.diagnose();
        }
        player.signal(c.signal);
        EXPECT_EQ(player.waitExit(1.5), c.status) << player.diagnose();
    }
}

// A read-only copy of the program and its data, started from another folder.
TEST(PlayerOnScreen, ReadOnlyCopyRunsFromAnotherFolder) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run through with-x.sh)";
    TempDir copy;
    fs::copy(kBuild + "/saltglass", copy.file("saltglass"));
    fs::copy(kBuild + "/data", copy.file("data"), fs::copy_options::recursive);
    runCommand("chmod -R a-w '" + copy.path() + "'");
    Player player({"--window", "320x240", "--mute"}, "/", copy.file("saltglass"));
    std::string demo = answerQuestionThenFindDemo();
    EXPECT_FALSE(demo.empty()) << player.diagnose();
    // Escape may come while the data still loads: it is taken once the run starts.
    if (!demo.empty()) pressIn(demo, "Escape");
    EXPECT_EQ(player.waitExit(kStateDeadline), 0) << player.diagnose();
    runCommand("chmod -R u+w '" + copy.path() + "'");
}

// Without its data anywhere it looks, the program says where it looked, at once.
TEST(PlayerOnScreen, MissingDataIsNamedBeforeAnyDialog) {
    TempDir alone;
    fs::copy(kBuild + "/saltglass", alone.file("saltglass"));
    Player player({}, alone.path(), alone.file("saltglass"));
    EXPECT_EQ(player.waitExit(5), 255);
    std::string err = player.err();
    EXPECT_NE(err.find("cannot find the demo's data folder 'data'; looked in " + alone.path()), std::string::npos)
        << err;
}

// With no window system at all (a server reached over ssh), one line says so and
// where the demo can be seen instead, before any library's own words.
TEST(PlayerOnScreen, NoDisplayIsSaidInOneLineBeforeAnythingElse) {
    for (const std::string args : {"", "--window 320x240", "--fullscreen --from 30 --stats s.json"}) {
        std::string out = runCommand("cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER '" +
                                     kBuild + "/saltglass' " + args + " 2>&1; echo \"status $?\"");
        EXPECT_EQ(out.rfind("saltglass: no display to open a window on", 0), 0u) << args << ": " << out;
        EXPECT_NE(out.find("saltglass-capture renders the demo"), std::string::npos) << args << ": " << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << args << ": " << out;
        EXPECT_NE(out.find("\nstatus 255\n"), std::string::npos) << args << ": " << out;
    }
}

// Installed under a prefix, read-only, started from / by another user.
TEST(PlayerOnScreen, InstalledCopyRunsAsAnotherUser) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run through with-x.sh)";
    if (getuid() != 0 || access("/usr/sbin/runuser", X_OK) != 0) GTEST_SKIP() << "needs root and runuser";
    TempDir prefix;
    std::string install = runCommand("cmake --install '" + kBuild + "' --prefix '" + prefix.path() + "' 2>&1");
    ASSERT_TRUE(fs::exists(prefix.file("bin/saltglass"))) << install;
    for (const char* file : {"share/saltglass/data/music.xm", "share/icons/hicolor/64x64/apps/saltglass.png",
                             "share/applications/saltglass.desktop", "bin/saltglass-capture"}) {
        EXPECT_TRUE(fs::exists(prefix.file(file))) << file;
    }
    runCommand("chmod -R a-w,a+rX '" + prefix.path() + "'");
    Player player({"-u", "nobody", "--", prefix.file("bin/saltglass"), "--window", "320x240", "--mute"}, "/",
                  "/usr/sbin/runuser");
    std::string demo = answerQuestionThenFindDemo();
    EXPECT_FALSE(demo.empty()) << player.diagnose();
    // Escape may come while the data still loads: it is taken once the run starts.
    if (!demo.empty()) pressIn(demo, "Escape");
    EXPECT_EQ(player.waitExit(kStateDeadline), 0) << player.diagnose();
    runCommand("chmod -R u+w '" + prefix.path() + "'");
}

namespace {
// Pixels that differ by more than 8% between two screenshots of the window.
int changedPixels(const std::string& window, double apart) {
    TempDir shots;
    runCommand("import -window " + window + " '" + shots.file("a.png") + "' 2>/dev/null");
    sleepFor(apart);
    runCommand("import -window " + window + " '" + shots.file("b.png") + "' 2>/dev/null");
    std::string out = runCommand("compare -fuzz 8% -metric AE '" + shots.file("a.png") + "' '" + shots.file("b.png") +
                                 "' null: 2>&1");
    return std::atoi(out.c_str());
}
}  // namespace

// The demo maker's keys: Space freezes picture and music and starts them again;
// Left and Right jump 5 s (here from the crew's olive green back into the fries'
// orange and on again); Home goes back to the black start. Without --dev the keys
// do nothing (a viewer's keys stay as they were).
TEST(PlayerOnScreen, DeveloperKeysPauseSeekAndRestart) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run through with-x.sh)";
    const std::string olive = "(144,179,95)", orange = "(228,157,46)", black = "(0,0,0)";
    Player player({"--dev", "--window", "640x360", "--mute", "--from", "88"}, "/");
    std::string demo = answerQuestionThenFindDemo();
    ASSERT_FALSE(demo.empty()) << player.diagnose();
    ASSERT_TRUE(showsColour(demo, olive));
    // The figures of the crew always move: still pictures are the pause's.
    EXPECT_GT(changedPixels(demo, 0.6), 500) << "playing, the figures move";
    pressIn(demo, "space");
    EXPECT_TRUE(waitUntil([&] { return changedPixels(demo, 0.6) < 100; })) << "paused, the picture stands still";
    runCommand("xdotool key space");
    EXPECT_TRUE(waitUntil([&] { return changedPixels(demo, 0.6) > 500; })) << "resumed, the figures move again";
    runCommand("xdotool key Left Left");  // about 10 s back: the fries
    EXPECT_TRUE(showsColour(demo, orange)) << pixelOf(demo, 8, 8);
    runCommand("xdotool key Right Right");  // and on again: the crew
    EXPECT_TRUE(showsColour(demo, olive)) << pixelOf(demo, 8, 8);
    // F1: the overlay darkens the top left corner; F1 again takes it away.
    runCommand("xdotool key F1");
    std::string shaded;
    EXPECT_TRUE(waitUntil([&] { return (shaded = pixelOf(demo, 2, 2)) != olive; })) << "the overlay's backing";
    runCommand("xdotool key F1");
    EXPECT_TRUE(showsColour(demo, olive)) << pixelOf(demo, 8, 8);
    runCommand("xdotool key Home");
    EXPECT_TRUE(showsColour(demo, black)) << pixelOf(demo, 8, 8);
    runCommand("xdotool key Escape");
    EXPECT_EQ(player.waitExit(kStateDeadline), 0) << player.diagnose();

    Player viewer({"--window", "640x360", "--mute", "--from", "88"}, "/");
    demo = answerQuestionThenFindDemo();
    ASSERT_FALSE(demo.empty()) << viewer.diagnose();
    ASSERT_TRUE(showsColour(demo, olive));
    pressIn(demo, "Home");
    // Nothing should happen: a second and a half is many frames for it not to.
    sleepFor(1.5);
    EXPECT_EQ(pixelOf(demo, 8, 8), olive) << "without --dev, Home does nothing";
    runCommand("xdotool key Escape");
    EXPECT_EQ(viewer.waitExit(kStateDeadline), 0) << viewer.diagnose();
}

namespace {
// A module of one pattern whose marks create the tesseract and quit on row 8:
// a song of about a second.
std::string quickSong() {
    XmSong song = markedSong(16, 2, {{0, 9}, {8, 0}});
    song.patterns[0].at(0, 0).note = 49;
    song.patterns[0].at(0, 0).instrument = 1;
    std::vector<unsigned char> bytes = writeXm(song);
    return std::string(bytes.begin(), bytes.end());
}
}  // namespace

// The musician's loop: with --dev, a module saved over data/music.xm is played
// from the same second within a second or two. A file that does not load keeps
// the old music playing; the new one here is a one-second song whose quit mark
// then ends the run.
namespace {
// The demo's data in the folder: links to the build's files, except the files
// the test will write over (real copies, so the build's stay as they are).
void linkData(const TempDir& copy, const std::vector<std::string>& edited) {
    fs::create_directory(copy.file("data"));
    for (const auto& e : fs::directory_iterator(kBuild + "/data")) {
        std::string name = e.path().filename().string();
        if (name[0] == '.') continue;
        bool edit = std::find(edited.begin(), edited.end(), e.path().extension().string()) != edited.end();
        if (edit) fs::copy(e.path(), copy.file("data/" + name));
        else fs::create_symlink(e.path(), copy.file("data/" + name));
    }
}

// Pixels of the window's screenshot within 25% of the colour ("#rrggbb").
int pixelsOfColour(const std::string& window, const std::string& colour) {
    TempDir shot;
    // (import waits for a click when the window is gone: the timeout ends that.)
    std::string out = runCommand("timeout 10 import -window " + window + " '" + shot.file("s.png") + "' 2>/dev/null && convert '" +
                                 shot.file("s.png") + "' -alpha off -fill black -opaque white -fuzz 25% -fill white -opaque '" +
                                 colour + "' -fuzz 0 -fill black +opaque white -format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null");
    return std::atoi(out.c_str());
}
}  // namespace

TEST(PlayerOnScreen, DeveloperRunReloadsTheMusicWhenItChanges) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run through with-x.sh)";
    TempDir copy;
    linkData(copy, {".xm"});
    Player player({"--dev", "--window", "320x240", "--mute", "--from", "20"}, copy.path());
    std::string demo = answerQuestionThenFindDemo();
    ASSERT_FALSE(demo.empty()) << player.diagnose();
    ASSERT_TRUE(showsColour(demo, "(94,118,95)")) << "the run is under way: " << player.diagnose();
    copy.write("data/music.xm", "not a module at all");
    // The file is looked at within a second or two; the run must then go on
    // (a check that something does not happen, so a time).
    EXPECT_EQ(player.waitExit(3), -1000) << "a file that does not load keeps the old music: " << player.diagnose();
    copy.write("data/music.xm", quickSong());
    // The old music, from 20 s, would play on for three minutes.
    EXPECT_EQ(player.waitExit(kStateDeadline), 0) << "the new song's quit mark ends the run: " << player.diagnose();
}

// The artist's loop: with --dev, images saved over the demo's show at once in the
// running scene (here every image turned pure green during the greetings); a
// scene file that does not load keeps the old meshes and the run goes on; one
// that loads replays the demo to the same second with the new meshes.
TEST(PlayerOnScreen, DeveloperRunReloadsImagesAndScenes) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run through with-x.sh)";
    TempDir copy;
    linkData(copy, {".png", ".3ds"});
    const std::string green = "#00ff00";
    Player player({"--dev", "--window", "640x360", "--mute", "--from", "170"}, copy.path());
    std::string demo = answerQuestionThenFindDemo();
    ASSERT_FALSE(demo.empty()) << player.diagnose();
    ASSERT_TRUE(showsColour(demo, "(239,107,222)")) << "the run is under way: " << player.diagnose();
    EXPECT_LT(pixelsOfColour(demo, green), 50) << "the greetings show no pure green of their own";
    runCommand("cd '" + copy.file("data") + "' && for f in *.png; do convert -size 32x32 xc:'" + green +
               "' PNG32:new.png && mv new.png \"$f\"; done");
    int shown = 0;
    waitUntil([&] { return (shown = pixelsOfColour(demo, green)) >= 500; });
    EXPECT_GE(shown, 500) << "the new images are drawn";

    copy.write("data/font.3ds", "not a scene");
    // Checks that the run does not end: a time in which the file is seen.
    EXPECT_EQ(player.waitExit(2.5), -1000) << "a scene that does not load keeps the old one: " << player.diagnose();
    fs::remove(copy.file("data/font.3ds"));
    fs::copy(kBuild + "/data/font.3ds", copy.file("data/font.3ds"));
    EXPECT_EQ(player.waitExit(2.5), -1000) << "a scene that loads replays the demo and plays on: " << player.diagnose();
    EXPECT_GE(pixelsOfColour(demo, green), 500) << "after the replay, the greetings draw the new images";
    runCommand("xdotool key Escape");
    EXPECT_EQ(player.waitExit(kStateDeadline), 0) << player.diagnose();
}

// The demo maker's loop with real keys: [ in the fries' orange, then ] a second
// and a half into the crew's olive: the demo goes back to the orange, and on to
// the olive and back again by itself; Backspace leaves the loop, and the olive
// stays. --loop A:B does the same from the command line, starting at A.
TEST(PlayerOnScreen, DeveloperLoopTurnsBackAndItsKeysSetAndClearIt) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run through with-x.sh)";
    const std::string olive = "(144,179,95)", orange = "(228,157,46)";
    Player player({"--dev", "--window", "640x360", "--mute", "--from", "82"}, "/");
    std::string demo = answerQuestionThenFindDemo();
    ASSERT_FALSE(demo.empty()) << player.diagnose();
    ASSERT_TRUE(showsColour(demo, orange));
    pressIn(demo, "bracketleft");  // about 82.5 s
    ASSERT_TRUE(showsColour(demo, olive)) << "the crew's colour from 84.75 s";
    // The loop's end a second and a half into the olive: the time is what is set.
    sleepFor(1.5);
    runCommand("xdotool key bracketright");
    // The fries' orange shows nowhere after them: only a loop brings it back.
    EXPECT_TRUE(showsColour(demo, orange)) << "back at the loop's start";
    EXPECT_TRUE(showsColour(demo, olive)) << "and on to its end";
    EXPECT_TRUE(showsColour(demo, orange)) << "and back by itself";
    ASSERT_TRUE(showsColour(demo, olive));
    runCommand("xdotool key BackSpace");
    // Checks that something does not happen: four seconds are longer than the loop.
    bool turnedBack = false;
    for (int i = 0; i < 40 && !turnedBack; ++i, sleepFor(0.1)) turnedBack = pixelOf(demo, 8, 8) == orange;
    EXPECT_FALSE(turnedBack) << "without the loop the demo plays on in the olive";
    runCommand("xdotool key Escape");
    EXPECT_EQ(player.waitExit(kStateDeadline), 0) << player.diagnose();

    Player looped({"--dev", "--window", "640x360", "--mute", "--loop", "82:86"}, "/");
    demo = answerQuestionThenFindDemo();
    ASSERT_FALSE(demo.empty()) << looped.diagnose();
    EXPECT_TRUE(showsColour(demo, orange)) << "the run starts at the loop's start";
    EXPECT_TRUE(showsColour(demo, olive));
    EXPECT_TRUE(showsColour(demo, orange)) << "back at the start after 86 s";
    runCommand("xdotool key Escape");
    EXPECT_EQ(looped.waitExit(kStateDeadline), 0) << looped.diagnose();
}

// The keys that move by the music, paused at 88 s (the crew's olive): PageUp to
// the previous entry of the order list (76.8 s: the fries' orange), PageDown to
// the next (84.48 s, a quarter second into the fade from orange to olive),
// comma a beat back (84 s: still orange), period a beat on (the very same fading
// picture as before), PageDown once more (92.16 s: olive).
TEST(PlayerOnScreen, DeveloperMusicKeysJumpByPatternAndBeat) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run through with-x.sh)";
    const std::string olive = "(144,179,95)", orange = "(228,157,46)";
    Player player({"--dev", "--window", "640x360", "--mute", "--from", "88"}, "/");
    std::string demo = answerQuestionThenFindDemo();
    ASSERT_FALSE(demo.empty()) << player.diagnose();
    ASSERT_TRUE(showsColour(demo, olive));
    pressIn(demo, "space");
    runCommand("xdotool key Prior");
    EXPECT_TRUE(showsColour(demo, orange)) << pixelOf(demo, 8, 8);
    runCommand("xdotool key Next");
    std::string fading;
    waitUntil([&] {
        fading = pixelOf(demo, 8, 8);
        return fading != orange && fading != olive && !fading.empty();
    });
    sleepFor(0.5);  // landed and paused: it stays (a check that nothing moves)
    EXPECT_EQ(pixelOf(demo, 8, 8), fading);
    EXPECT_NE(fading, orange);
    EXPECT_NE(fading, olive);
    runCommand("xdotool key comma");
    EXPECT_TRUE(showsColour(demo, orange)) << pixelOf(demo, 8, 8);
    runCommand("xdotool key period");
    EXPECT_TRUE(showsColour(demo, fading)) << pixelOf(demo, 8, 8);
    runCommand("xdotool key Next");
    EXPECT_TRUE(showsColour(demo, olive)) << pixelOf(demo, 8, 8);
    runCommand("xdotool key Escape");
    EXPECT_EQ(player.waitExit(kStateDeadline), 0) << player.diagnose();
}

// A loop whose end is past the end of the music is a bad request, said when the
// music's length is known.
TEST(PlayerOnScreen, ALoopPastTheEndIsRefused) {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run through with-x.sh)";
    Player player({"--dev", "--window", "320x240", "--mute", "--loop", "190:300"}, "/");
    std::string question = waitForWindow("Olvaren");
    if (!question.empty()) pressIn(question, "Return");
    EXPECT_EQ(player.waitExit(kStateDeadline), 2) << player.diagnose();
    std::string err = player.err();
    EXPECT_EQ(err.rfind("saltglass: --loop 190:300: its end is past the end of the demo (199.68 s)\nusage: saltglass", 0), 0u)
        << err;
}
