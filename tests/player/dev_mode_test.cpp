// The demo maker's pause and seeks in a headless run, frame by frame on a clock
// the test moves: picture and music stay in step whatever order Space and the
// seeks come in, a paused run stands exactly still, and a seek's unseen replay
// is no frame of --stats.
#include <GL/gl.h>

#include <cstring>
#include <functional>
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
