#include <gtest/gtest.h>

#include <vector>

#include "context/platform.h"
#include "core/server.h"
#include "core/timer.h"
#include "storage/storage.h"
#include "system/system.h"
#include "tests/support/test_support.h"

namespace {
double gNow = 500.0;
double clock() { return gNow; }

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
    OvClockSource old = setClockSource(clock);
    IOvSystem* system = getSystem();
    system->pause();
    system->pause();
    system->resume();
    system->resume();
    EXPECT_EQ(listener->ids, (std::vector<int>{OV_MSG_PAUSED, OV_MSG_RESUMED}));
    setClockSource(old);
}

TEST_F(SystemTest, MissingMusicSendsOnlyTheClosingNotification) {
    EXPECT_FALSE(getSystem()->openMusic("no/such/music.xm"));
    EXPECT_EQ(listener->ids, (std::vector<int>{OV_MSG_MUSIC_CLOSING}));
    EXPECT_NE(errors.logText().find("Unable to open file 'no/such/music.xm'."), std::string::npos);
}
