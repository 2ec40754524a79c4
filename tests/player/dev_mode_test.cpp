// The demo maker's pause, seeks, loop and moves by the music in a headless run,
// frame by frame on a clock the test moves: picture and music stay in step
// whatever order Space and the seeks come in, a paused run stands exactly still,
// a seek's unseen replay is no frame of --stats, the loop turns back to the very
// state a seek to its start gives, and the music's keys land on their rows.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/server.h"
#include "core/timer.h"
#include "demo/saltglass.h"
#include "music/music.h"
#include "system/system.h"
#include "tests/support/demo_support.h"

namespace {
double gNow = 0;  // the test's clock, seconds
struct TestClock : IOvClockSource {
    double now() override { return gNow; }
} gClock;

// Runs the demo from inside: every frame's update moves the clock on by a 60th,
// hands the frame to the step, and the run ends when the step says so.
class FrameDriver : public OvServerObject {
public:
    explicit FrameDriver(std::function<bool(float dt)> step) : OvServerObject(0), step(std::move(step)) {}
    bool receive(IOvMessage* message) override {
        if (message->getId() != OV_MSG_UPDATE) return true;
        float dt = 0;
        std::memcpy(&dt, message->getData(), sizeof dt);
        gNow += 1.0 / 60;
        if (!step(dt)) getSystem()->requestQuit();
        return true;
    }

private:
    std::function<bool(float)> step;
};

void press(int key) { getServer()->sendData(OV_MSG_KEY_DOWN, OV_ID_CLIENT, 0, &key, sizeof key); }

std::vector<unsigned char> screen() {
    std::vector<unsigned char> rgb(640 * 480 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}
}  // namespace

// The one rule of where a start lands: a start at or past the end of the music
// is refused (--from); a seek lands from 0 up to half a second before the end.
TEST(Seek, AStartLandsFromZeroUpToHalfASecondBeforeTheEnd) {
    struct Case {
        double asked, length;
        bool pastEnd;
        double lands;
    } cases[] = {
        {-5, 200, false, 0},
        {0, 200, false, 0},
        {88.25, 200, false, 88.25},
        {199.5, 200, false, 199.5},
        {199.8, 200, false, 199.5},
        {200, 200, true, 199.5},
        {900, 200, true, 199.5},
        {0.1, 0.3, false, 0},  // music shorter than the margin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked << " s of " << c.length << " s");
        EXPECT_EQ(OvSeek::isPastEnd(c.asked, c.length), c.pastEnd);
        EXPECT_DOUBLE_EQ(OvSeek::landingSecond(c.asked, c.length), c.lands);
    }
}

class DevModeTest : public DemoTest {
protected:
    void SetUp() override {
        gNow = 10;
        realTime = &gClock;
        DemoTest::SetUp();
        app->setDeveloper(true);
    }
};

// Keys pressed together in the first frame after the run reached 88 s (the
// crew), then one second watched after the seek they start has landed.
TEST_F(DevModeTest, PauseAndSeekKeepPictureAndMusicInStep) {
    struct Case {
        const char* keys;
        std::vector<int> pressed;
        bool paused;
        double at;  // the demo's second where the seek lands
    } cases[] = {
        {"Right Space", {OV_KEY_RIGHT, OV_KEY_SPACE}, true, 93},
        {"Right Space Space", {OV_KEY_RIGHT, OV_KEY_SPACE, OV_KEY_SPACE}, false, 93},
        {"Space Right", {OV_KEY_SPACE, OV_KEY_RIGHT}, true, 93},
        {"Space Left Space", {OV_KEY_SPACE, OV_KEY_LEFT, OV_KEY_SPACE}, false, 83},
    };
    IOvSystem* system = getSystem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        app->setPaused(false);
        app->seekTo(88);
        int stage = 0, watched = 0;
        std::vector<float> intervals;
        std::vector<unsigned char> first, last;
        FrameDriver driver([&](float dt) {
            if (app->isSeeking()) return true;
            if (stage == 0) {
                for (int key : c.pressed) press(key);
                stage = 1;
                return true;
            }
            if (stage == 1) {
                EXPECT_NEAR(system->getTime(), c.at, 0.05) << "the seek lands where it was sent";
                EXPECT_EQ(system->isPaused(), c.paused);
                EXPECT_EQ(system->getMusic()->isPaused(), c.paused) << "the music stands still with the picture";
                stage = 2;
                return true;
            }
            intervals.push_back(dt);
            (watched == 1 ? first : last) = screen();
            return ++watched < 60;
        });
        system->run();
        ASSERT_EQ(stage, 2) << "the seek landed";
        EXPECT_EQ(system->getMusic()->isPaused(), c.paused);
        double moved = static_cast<double>(intervals.size()) / 60;
        if (c.paused) {
            for (float dt : intervals) ASSERT_EQ(dt, 0.0f) << "a paused run's interval is exactly 0";
            EXPECT_TRUE(first == last) << "a paused picture is the same frame after frame";
        } else {
            float sum = 0;
            for (float dt : intervals) sum += dt;
            EXPECT_NEAR(sum, moved, 0.02) << "the run's time goes on with the clock";
        }
    }
}

// A seek's replay draws nothing and takes its time unseen: the first frame after
// it lands starts the frame clock again rather than counting the replay.
TEST_F(DevModeTest, StatsCountOnlyFramesShownAfterTheSeekLands) {
    OvFrameStats stats(60);
    stats.setScenes(saltglassDemo().sceneNames());
    app->setStats(&stats);
    app->seekTo(20);
    size_t shown = 0;
    bool pressed = false;
    FrameDriver driver([&](float) {
        if (app->isSeeking()) return true;
        if (shown == 30 && !pressed) {
            press(OV_KEY_RIGHT);  // this pass's frame is the replay's, not drawn
            pressed = true;
            return true;
        }
        return ++shown < 60;
    });
    getSystem()->run();
    // Each update's frame is drawn after it, the last one's too. The first frame
    // after each of the two landings only starts the clock.
    EXPECT_EQ(stats.frameCount(), shown - 2);
    app->setStats(nullptr);
}

// A pause, a seek to the start and a resume, one key a frame with the sound's
// delay above 0: the seek lands holding the time at exactly 0 s while the delay
// is made up, so the pause stores 0 elapsed. The time must go on after the
// resume, and a quit (Escape, the close button, a signal) must end the run.
TEST_F(DevModeTest, PauseSeekToTheStartResumeGoesOnAndQuitEndsIt) {
    struct Case {
        const char* keys;
        std::vector<int> pressed;  // one a frame, each after the last seek landed
    } cases[] = {
        {"Space Home Space", {OV_KEY_SPACE, OV_KEY_HOME, OV_KEY_SPACE}},
        {"Space Left Space", {OV_KEY_SPACE, OV_KEY_LEFT, OV_KEY_SPACE}},
        {"Home Space Space", {OV_KEY_HOME, OV_KEY_SPACE, OV_KEY_SPACE}},
        {"Space Home Space Home", {OV_KEY_SPACE, OV_KEY_HOME, OV_KEY_SPACE, OV_KEY_HOME}},
    };
    IOvSystem* system = getSystem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        app->setPaused(false);
        app->seekTo(3);
        size_t next = 0;
        int watched = 0, afterQuit = 0;
        double resumedAt = -1;
        bool quitSent = false, gaveUp = false;
        clock->setDelaySource([](void*) { return 0.05; }, nullptr);
        FrameDriver driver([&](float) {
            if (app->isSeeking()) return true;
            if (next < c.pressed.size()) {
                press(c.pressed[next++]);
                return true;
            }
            if (resumedAt < 0) resumedAt = system->getTime();
            if (++watched == 60) {
                EXPECT_GT(system->getTime(), resumedAt + 0.5) << "the time goes on after the resume";
                getServer()->post(OV_MSG_QUIT, OV_TARGET_ALL, 0);
                quitSent = true;
            }
            // A quit that never comes: the test ends the run itself, and fails.
            if (quitSent && ++afterQuit > 30) {
                gaveUp = true;
                return false;
            }
            return true;
        });
        system->run();
        EXPECT_TRUE(quitSent);
        EXPECT_FALSE(gaveUp) << "the quit ended the run";
    }
}

// A seek starts every clock it replays from 0, the effect manager's too: an
// event timed on the manager's clock comes at its second of the demo after a
// seek back, not during the replay, whether the seek comes with a key (between
// two frames) or from inside a frame's update (as a reload's replay does).
TEST_F(DevModeTest, ATimedEventComesAtItsSecondAfterASeekBack) {
    struct Case {
        const char* how;
        bool key;
    } cases[] = {{"the Left key", true}, {"inside an update", false}};
    IOvSystem* system = getSystem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        app->seekTo(8);
        bool seekedBack = false, landedBack = false;
        double last = 0;
        FrameDriver driver([&](float) {
            if (app->isSeeking()) return true;
            last = system->getTime();
            if (!seekedBack) {
                system->getEffect()->addQuitAt(9);
                int left = OV_KEY_LEFT;
                if (c.key) getServer()->postData(OV_MSG_KEY_DOWN, OV_ID_CLIENT, 0, &left, sizeof left);
                else app->seekTo(3);
                seekedBack = true;
                return true;
            }
            if (!landedBack) {
                EXPECT_NEAR(last, 3, 0.05) << "the seek back lands where it was sent";
                landedBack = true;
            }
            return last < 11;  // the event never came
        });
        system->run();
        ASSERT_TRUE(landedBack) << "the event came during the replay";
        EXPECT_NEAR(last, 9, 0.05) << "the event comes at its second";
    }
}

namespace {
// Where the music stands, as the overlay shows it.
struct Position {
    int order = -1, pattern = -1, row = -1;
    bool operator==(const Position& o) const { return order == o.order && pattern == o.pattern && row == o.row; }
};
std::ostream& operator<<(std::ostream& out, const Position& p) {
    return out << "order " << p.order << " pattern " << p.pattern << " row " << p.row;
}
Position musicPosition() {
    Position p;
    getSystem()->getMusic()->getPosition(p.order, p.pattern, p.row);
    return p;
}

// The first frame of the picture after a seek lands, and the time and the
// music's position then, whatever started the seek.
struct Landing {
    double time = -1;
    Position position;
    std::vector<unsigned char> picture;
};

// Watches a run frame by frame for the landings of seeks: the time and the
// music's position on the pass the seek lands on, and on the next pass the
// picture that pass drew.
class LandingWatch {
public:
    // Once a frame, in the frame's update.
    void look(bool seeking) {
        if (pendingPicture) {
            landings.back().picture = screen();
            pendingPicture = false;
        }
        if (wasSeeking && !seeking) {
            Landing l;
            l.time = getSystem()->getTime();
            l.position = musicPosition();
            landings.push_back(l);
            pendingPicture = true;
        }
        wasSeeking = seeking;
    }
    std::vector<Landing> landings;

private:
    bool wasSeeking = false, pendingPicture = false;
};
}  // namespace

// The loop from 20 to 22 s (the organ) as the demo maker plays it: at 22 s the
// demo is back at 20 s, every time, with the music where it is at 20 s (order
// 2, row 38: rows of 0.12 s, 64 to a pattern) and the very picture a seek to
// 20 s draws; a pause inside it, or a reload's replay, keeps it; a jump past
// its end or Backspace leaves it; the keys [ and ] set it.
TEST_F(DevModeTest, TheLoopGoesBackToItsStartExactlyAtItsEnd) {
    const double start = 20, end = 22;
    const Position atStart{2, 2, 38};
    IOvSystem* system = getSystem();
    // The picture a seek to the start draws, to compare the loop's with.
    app->seekTo(start);
    LandingWatch reference;
    {
        FrameDriver driver([&](float) {
            reference.look(app->isSeeking());
            return reference.landings.empty() || reference.landings[0].picture.empty();
        });
        system->run();
    }
    ASSERT_EQ(reference.landings.size(), 1u);

    enum Act { NOTHING, KEYS, PAUSE, RELOAD, JUMP_PAST, CLEAR };
    struct Case {
        const char* what;
        Act act;
        int backs;  // the times the loop must turn back
    } cases[] = {
        {"played into", NOTHING, 2},
        {"set with [ at 20 s and ] at 22 s", KEYS, 1},
        {"paused a second inside it", PAUSE, 1},
        {"replayed by a reload inside it", RELOAD, 1},
        {"jumped past its end", JUMP_PAST, 0},
        {"cleared with Backspace", CLEAR, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->setPaused(false);
        app->setLoop(c.act == KEYS ? -1 : start, c.act == KEYS ? -1 : end);
        app->seekTo(19);
        LandingWatch watch;
        // The landings before the loop's own: the seek to 19 s, and the reload's.
        const int seeks = c.act == RELOAD ? 2 : 1;
        int frame = 0, keys = 0, stillFrames = 0;
        double latest = 0, pausedAt = -1;
        FrameDriver driver([&](float) {
            watch.look(app->isSeeking());
            if (app->isSeeking()) return true;
            const double now = system->getTime();
            latest = std::max(latest, now);
            ++frame;
            if (c.act == KEYS && keys == 0 && now >= start) press(OV_KEY_LEFT_BRACKET), ++keys;
            if (c.act == KEYS && keys == 1 && now >= end) press(OV_KEY_RIGHT_BRACKET), ++keys;
            if (c.act == RELOAD && frame == 90) app->seekTo(now);  // as a reload does, inside an update
            if (c.act == JUMP_PAST && frame == 30) press(OV_KEY_RIGHT);
            if (c.act == CLEAR && frame == 30) press(OV_KEY_BACKSPACE);
            if (c.act == PAUSE && pausedAt < 0 && now > 21) {
                press(OV_KEY_SPACE);
                pausedAt = system->getTime();
            } else if (c.act == PAUSE && app->isPaused()) {
                EXPECT_EQ(now, pausedAt) << "paused, the demo stands still at its second";
                if (++stillFrames == 60) press(OV_KEY_SPACE);
            }
            // Once the loop has turned back often enough and its picture is
            // taken; or, for a loop left, a second past its end.
            if (c.backs == 0) return now < end + 1 && frame < 600;
            int landings = static_cast<int>(watch.landings.size());
            return (landings < seeks + c.backs || watch.landings.back().picture.empty()) && frame < 1200;
        });
        system->run();
        // With the keys the ends are the seconds of the frames they came in.
        bool shown = false;
        for (const std::string& line : app->getOverlay().lines()) {
            double from = 0, to = 0;
            if (std::sscanf(line.c_str(), "LOOP %lf TO %lf S", &from, &to) != 2) continue;
            shown = std::fabs(from - start) < 1.0 / 30 && std::fabs(to - end) < 1.0 / 30;
        }
        if (c.backs == 0) {
            EXPECT_GT(latest, end + 1) << "the demo plays on past the end";
            EXPECT_EQ(shown, c.act != CLEAR) << "the overlay shows the loop while it is set";
            continue;
        }
        // An end set with a key is where the demo stood: it turns back at once.
        EXPECT_LT(latest, c.act == KEYS ? end + 1.0 / 30 : end) << "the demo turns back before its end";
        EXPECT_TRUE(shown) << "the overlay shows the loop";
        ASSERT_EQ(static_cast<int>(watch.landings.size()), seeks + c.backs) << "the seeks, then each turn back";
        for (int turn = 1; turn <= c.backs; ++turn) {
            SCOPED_TRACE(testing::Message() << "turn " << turn);
            const Landing& l = watch.landings[seeks + turn - 1];
            // Read in the landing pass's update, which moves the test's clock a 60th on first.
            double first = std::ceil(app->getLoop().start() * 60 - 1e-9) / 60;
            EXPECT_NEAR(l.time, first + 1.0 / 60, 1e-6) << "back at the start";
            EXPECT_EQ(l.position, atStart) << "the music stands where it does at the start";
            if (c.act != KEYS) {
                EXPECT_TRUE(l.picture == reference.landings[0].picture) << "the picture of a seek to the start";
            }
        }
        if (c.act == PAUSE) {
            EXPECT_EQ(stillFrames, 60);
        }
    }
    app->setLoop(-1, -1);
}

// PageUp and PageDown go to the previous and next entry of the order list,
// comma and period a beat back or on (4 rows: the module says no other), each
// landing on its row's second: Saltglass's rows last 0.12 s, 64 to a pattern,
// so entry n starts at 7.68 n s. There is nothing before the first entry and
// after the last. The overlay shows where the music stands, beat and all.
TEST_F(DevModeTest, TheMusicKeysLandOnTheirRowsSecond) {
    struct Case {
        double from;
        int key;
        double row;  // the second the row starts at; -1: the key goes nowhere
        Position position;
        const char* overlay;
    } cases[] = {
        {88.0, OV_KEY_PAGE_DOWN, 92.16, {12, 12, 0}, "ORDER 12  PATTERN 12  ROW 0  BEAT 1/16"},
        {88.0, OV_KEY_PAGE_UP, 76.8, {10, 10, 0}, "ORDER 10  PATTERN 10  ROW 0  BEAT 1/16"},
        {88.0, OV_KEY_PERIOD, 88.32, {11, 11, 32}, "ORDER 11  PATTERN 11  ROW 32  BEAT 9/16"},
        {88.0, OV_KEY_COMMA, 87.36, {11, 11, 24}, "ORDER 11  PATTERN 11  ROW 24  BEAT 7/16"},
        {84.6, OV_KEY_COMMA, 84.0, {10, 10, 60}, "ORDER 10  PATTERN 10  ROW 60  BEAT 16/16"},
        {84.0, OV_KEY_PERIOD, 84.48, {11, 11, 0}, "ORDER 11  PATTERN 11  ROW 0  BEAT 1/16"},
        {0.5, OV_KEY_PAGE_UP, -1, {0, 0, 4}, "ORDER 0  PATTERN 0  ROW 4  BEAT 2/16"},
        {196.0, OV_KEY_PAGE_DOWN, -1, {25, 25, 33}, "ORDER 25  PATTERN 25  ROW 33  BEAT 9/16"},
    };
    IOvSystem* system = getSystem();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " at " << c.from << " s");
        app->seekTo(c.from);
        LandingWatch watch;
        int frame = 0;
        FrameDriver driver([&](float) {
            watch.look(app->isSeeking());
            if (app->isSeeking()) return true;
            if (frame++ == 0) press(c.key);
            return frame < 3;
        });
        system->run();
        // Read in the landing pass's update, which moves the test's clock a 60th on first.
        const double landing = (c.row < 0 ? c.from : std::ceil(c.row * 60 - 1e-9) / 60) + 1.0 / 60;
        ASSERT_EQ(watch.landings.size(), c.row < 0 ? 1u : 2u) << "a seek for a key that goes somewhere";
        EXPECT_NEAR(watch.landings.back().time, landing, 1e-6) << "the first frame at or after the row's second";
        EXPECT_EQ(watch.landings.back().position, c.position);
        std::vector<std::string> lines = app->getOverlay().lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.overlay), lines.end()) << lines[1];
        if (c.row < 0) {
            EXPECT_EQ(lines.back(), "NO PATTERN OR BEAT THERE");
        }
    }
}
