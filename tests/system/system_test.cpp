#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/loop.h"

#include "context/platform.h"
#include "core/server.h"
#include "core/timer.h"
#include "storage/storage.h"
#include "system/application.h"
#include "system/run_clock.h"
#include "system/system.h"
#include "tests/support/test_support.h"

namespace {
double gNow = 500.0;
struct TestClock : IOvClockSource {
    double now() override { return gNow; }
} gClock;

class SystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        setPlatform(getHeadlessPlatform());
        ASSERT_TRUE(createStorage(nullptr));
        ASSERT_TRUE(createServer());
        ASSERT_TRUE(createSystem());
        listener = new MessageRecorder(60);
    }
    void TearDown() override {
        delete listener;
        destroySystem();
        destroyServer();
        destroyStorage();
        setPlatform(nullptr);
    }
    ErrorCapture errors;
    MessageRecorder* listener = nullptr;
};
}  // namespace

TEST_F(SystemTest, ClosingTheDisplayClosesEffectsAndEngineFirst) {
    OvDisplaySettings settings;
    settings.width = 320;
    settings.height = 240;
    settings.bitsPerPixel = 32;
    settings.windowed = true;
    IOvSystem* system = getSystem();
    ASSERT_TRUE(system->openDisplay(&settings));
    ASSERT_TRUE(system->openEffects());
    ASSERT_TRUE(system->openEngine());
    listener->ids.clear();
    ASSERT_TRUE(system->openEffects());  // a second time: the first goes, the engine stays
    EXPECT_EQ(listener->ids, (std::vector<int>{OV_MSG_EFFECTS_CLOSING, OV_MSG_EFFECTS_OPENED}));
    listener->ids.clear();
    system->closeDisplay();
    EXPECT_EQ(listener->ids, (std::vector<int>{OV_MSG_EFFECTS_CLOSING, OV_MSG_ENGINE_CLOSING, OV_MSG_DISPLAY_CLOSING}));
    EXPECT_EQ(system->getEffect(), nullptr);
    EXPECT_EQ(system->getEngine(), nullptr);
    EXPECT_EQ(system->getDisplay(), nullptr);
    EXPECT_FALSE(system->openEngine()) << "no display";
}

TEST_F(SystemTest, PauseAndResumeAnnounceOnlyChanges) {
    IOvClockSource* old = setClockSource(&gClock);
    IOvSystem* system = getSystem();
    system->pause();
    system->pause();
    system->resume();
    system->resume();
    EXPECT_EQ(listener->ids, (std::vector<int>{OV_MSG_PAUSED, OV_MSG_RESUMED}));
    setClockSource(old);
}

TEST_F(SystemTest, PauseBeforeRunKeepsTheTimeAtZero) {
    IOvClockSource* old = setClockSource(&gClock);
    getSystem()->pause();
    EXPECT_EQ(getSystem()->getTime(), 0.0);
    getSystem()->resume();
    EXPECT_EQ(getSystem()->getTime(), 0.0);
    setClockSource(old);
}

namespace {
// Records the interval of every update; the loop hook moves the clock a frame
// on and ends the run after three passes.
struct Intervals : OvServerObject {
    Intervals() : OvServerObject(61) {}
    bool receive(IOvMessage* m) override {
        if (m->getId() == OV_MSG_UPDATE) {
            float dt = 0;
            std::memcpy(&dt, m->getData(), sizeof dt);
            seen.push_back(dt);
        }
        return true;
    }
    std::vector<float> seen;
};
int gPasses = 0;
void threePasses(void*) {
    if (gPasses % 3 != 0) gNow += 0.5;  // the first pass of a run is at its start
    if (++gPasses % 3 == 0) getSystem()->requestQuit();
}
}  // namespace

// A second run starts with an interval of 0, like the first.
TEST_F(SystemTest, EveryRunStartsWithAZeroInterval) {
    IOvClockSource* old = setClockSource(&gClock);
    Intervals* intervals = new Intervals();
    setLoopHook(threePasses, nullptr);
    for (int run = 0; run < 2; ++run) {
        intervals->seen.clear();
        gNow += 100;  // time passes between the runs
        getSystem()->run();
        ASSERT_FALSE(intervals->seen.empty());
        EXPECT_EQ(intervals->seen.front(), 0.0f) << "run " << run;
        for (float dt : intervals->seen) EXPECT_GE(dt, 0.0f) << "run " << run;
    }
    setLoopHook(nullptr, nullptr);
    delete intervals;
    setClockSource(old);
}

namespace {
// An application whose first update fails: the server deletes it in the run.
struct FailingApp : OvApplication {
    bool update(float) override { return false; }
};
int gHookPasses = 0;
void twoPasses(void*) {
    if (++gHookPasses == 2) getSystem()->requestQuit();
}
}  // namespace

TEST_F(SystemTest, AnApplicationTheServerDeletedIsNotDeletedAgain) {
    FailingApp* app = new FailingApp();
    gHookPasses = 0;
    setLoopHook(twoPasses, nullptr);
    getSystem()->run();
    setLoopHook(nullptr, nullptr);
    EXPECT_EQ(getServer()->findObject(OV_ID_CLIENT), nullptr) << "the server deleted it";
    releaseApplication(app);  // a double free here shows under the sanitizers
    OvApplication* kept = new OvApplication();
    releaseApplication(kept);
    EXPECT_EQ(getServer()->findObject(OV_ID_CLIENT), nullptr);
}

TEST_F(SystemTest, MissingMusicSendsOnlyTheClosingNotification) {
    EXPECT_FALSE(getSystem()->openMusic("no/such/music.xm"));
    EXPECT_EQ(listener->ids, (std::vector<int>{OV_MSG_MUSIC_CLOSING}));
    EXPECT_NE(errors.logText().find("Unable to open file 'no/such/music.xm'."), std::string::npos);
}

// The run's real time goes the sound's delay behind the clock it reads: a delay
// that grows holds the time still, one that shrinks moves it on, and it never
// goes back, not even where a fixed stretch hands over to real time.
TEST(RunClock, TheSoundsDelayHoldsRealTimeBackWithoutEverGoingBack) {
    struct Step {
        double real, delay, expected;
    };
    OvRunClock clock(&gClock);
    double delay = 0;
    clock.setDelaySource([](void* user) { return *static_cast<double*>(user); }, &delay);
    for (const Step& s : {Step{10.0, 0.0, 10.0}, Step{10.010, 0.020, 10.0}, Step{10.030, 0.020, 10.010},
                          Step{10.040, 0.005, 10.035}, Step{10.050, 0.005, 10.045}}) {
        gNow = s.real;
        delay = s.delay;
        EXPECT_DOUBLE_EQ(clock.now(), s.expected) << "real " << s.real << " delay " << s.delay;
    }
    clock.startFixedStep(10);
    clock.step();
    clock.step();
    double landed = clock.now();
    delay = 0.020;
    clock.continueInRealTime();
    EXPECT_DOUBLE_EQ(clock.now(), landed) << "a replay's last frame is held while the sound catches up";
    gNow += 0.030;
    EXPECT_NEAR(clock.now(), landed + 0.010, 1e-9);
}
