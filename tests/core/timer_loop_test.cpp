/*
 * Drives the timer with a clock moved by hand, then the message loop with objects that write down
 * what reaches them. The timer fixture installs a clock source that returns gNow, so a test passes
 * time by adding to that variable and can expect exact values. In the loop tests a target object
 * and an event hook append to the shared gLoopTrace, and the order of its entries is what gets
 * compared. A LoopTarget is a local of its test, so it is gone before the fixture destroys the
 * server.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "core/loop.h"
#include "core/server.h"
#include "core/timer.h"
#include "tests/support/test_support.h"

namespace {
double gNow = 100.0;
struct TestClock : IOvClockSource {
    double now() override { return gNow; }
} gClock;

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gNow = 100.0;
        old = setClockSource(&gClock);
    }
    void TearDown() override { setClockSource(old); }
    IOvClockSource* old = nullptr;
};
}  // namespace

TEST_F(TimerTest, NeverStartedReadsZeroAndIgnoresSetTime) {
    OvTimer t;
    t.setTime(5.0f);
    EXPECT_FALSE(t.isStarted());
    EXPECT_EQ(t.getTime(), 0.0);
}

TEST_F(TimerTest, PausedTimeDoesNotCount) {
    OvTimer t;
    t.start();
    gNow += 2.0;
    t.pause();
    EXPECT_DOUBLE_EQ(t.getTime(), 2.0);
    gNow += 7.0;
    EXPECT_DOUBLE_EQ(t.getTime(), 2.0);
    t.resume();
    gNow += 1.0;
    EXPECT_DOUBLE_EQ(t.getTime(), 3.0);
}

// A set time replaces what was counted and the count goes on from there. The running timer would
// read 13.0 after the resume; setting 1.0 drops that, and 0.25 s later it reads 1.25.
TEST_F(TimerTest, SetTimeWhilePausedAndRunning) {
    OvTimer t;
    t.start();
    gNow += 1.0;
    t.pause();
    t.setTime(12.5f);
    gNow += 3.0;
    EXPECT_DOUBLE_EQ(t.getTime(), 12.5);
    t.resume();
    gNow += 0.5;
    t.setTime(1.0f);
    EXPECT_DOUBLE_EQ(t.getTime(), 1.0);
    gNow += 0.25;
    EXPECT_DOUBLE_EQ(t.getTime(), 1.25);
    t.reset();
    EXPECT_FALSE(t.isStarted());
}

// Whether the timer runs does not hang on its value: a clock that reads 0 at the
// start, or a pause at exactly 0 s elapsed, stores 0 and must still resume.
TEST_F(TimerTest, AValueOfZeroIsNotAStop) {
    struct Case {
        const char* name;
        double startAt;   // the clock's reading at start
        double runFirst;  // seconds run before the pause
    } cases[] = {
        {"paused at 0 s elapsed", 100.0, 0.0},
        {"started on a clock reading 0", 0.0, 1.5},
        {"both", 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gNow = c.startAt;
        OvTimer t;
        t.start();
        gNow += c.runFirst;
        t.pause();
        EXPECT_TRUE(t.isStarted());
        gNow += 4.0;
        t.resume();
        gNow += 2.0;
        EXPECT_TRUE(t.isStarted());
        // For the second case the clock passes 0, 1.5, 5.5 and 7.5, and the timer reads 1.5 + 2 =
        // 3.5: the 4 s pause is left out.
        EXPECT_DOUBLE_EQ(t.getTime(), c.runFirst + 2.0) << "the time goes on after the resume";
        t.setTime(0.0f);
        t.pause();
        t.resume();
        gNow += 1.0;
        EXPECT_DOUBLE_EQ(t.getTime(), 1.0);
    }
}

TEST(Clock, RealClockAdvances) {
    double a = readClock();
    SDL_Delay(5);
    double b = readClock();
    EXPECT_GT(b, a);
    // The upper bound also catches a wrong unit: a clock counting milliseconds would move by 5 or
    // more here.
    EXPECT_LT(b - a, 5.0);
}

namespace {
std::vector<std::string> gLoopTrace;

// A window-system event of the test's own.
Uint32 otherEvent() {
    // SDL hands out a new number at each registration, so it is kept: the pushed event and the
    // hook must agree on one type.
    static Uint32 type = SDL_RegisterEvents(1);
    return type;
}

class LoopTarget : public OvServerObject {
public:
    explicit LoopTarget(int id) : OvServerObject(id) {}
    bool receive(IOvMessage* m) override {
        gLoopTrace.push_back("target:" + std::to_string(m->getId()));
        // Only idle messages count as frames, because the id is tested before the increment.
        if (m->getId() == OV_MSG_IDLE && ++frames == quitAfter) {
            // A posted message and a window event in the same pass as the quit.
            post(OV_MSG_ACTIVATED, getId());
            quitMessageLoop();
            SDL_Event event{};
            event.type = otherEvent();
            SDL_PushEvent(&event);
        }
        return true;
    }
    int frames = 0;
    int quitAfter = 2;
};

void recordHook(const SDL_Event& event, void*) {
    // Other window-system events may turn up at any time and would make the trace vary from run to
    // run.
    if (event.type == otherEvent()) gLoopTrace.push_back("event");
}

class LoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLoopTrace.clear();
        ASSERT_TRUE(createServer());
        addEventHook(recordHook, nullptr);
    }
    void TearDown() override {
        removeEventHook(recordHook, nullptr);
        destroyServer();
    }
    ErrorCapture errors;
};
}  // namespace

TEST_F(LoopTest, QuitPassStillDeliversEventsAndQueueThenEndsInsteadOfAFrame) {
    LoopTarget target(OV_ID_SYSTEM);
    runMessageLoop(OV_ID_SYSTEM);
    // Two idle frames, then the rest of the pass that asked to quit: the window event comes before
    // the message posted ahead of it, and message 4 stands where a third idle would.
    EXPECT_EQ(gLoopTrace, (std::vector<std::string>{"target:5", "target:5", "event", "target:7", "target:4"}));
}

TEST_F(LoopTest, TargetZeroStillDeliversPostedMessages) {
    LoopTarget listener(40);
    listener.post(OV_MSG_ACTIVATED, 40);
    // The quit is asked for before the loop starts, yet the message already queued must still
    // arrive.
    quitMessageLoop();
    runMessageLoop(0);
    EXPECT_EQ(gLoopTrace, (std::vector<std::string>{"target:7"}));
}
