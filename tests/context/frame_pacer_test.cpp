#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "context/frame_pacer.h"

namespace {
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

// A swap that returns at once (Mesa's software renderer on X does) is followed
// by a sleep to the next refresh: 90 frames at 100 Hz take the better part of a
// second, not the instant the swaps take.
TEST(FramePacer, SwapsThatDoNotWaitAreKeptToTheRefresh) {
    OvFramePacer pacer(100);
    auto start = std::chrono::steady_clock::now();
    double slept = 0;
    for (int i = 0; i < 90; ++i) {
        pacer.frameShown();
        slept += pacer.lastWait();
    }
    EXPECT_TRUE(pacer.isPacing());
    // The first swaps are watched, every later one waits out its period.
    EXPECT_GE(secondsSince(start), 0.95 * 70 * 0.01);
    EXPECT_GE(slept, 0.9 * 70 * 0.01);
}

// Frames that take longer than a refresh (or swaps that wait for it) are never
// slowed down further.
TEST(FramePacer, FramesSlowerThanTheRefreshAreNeverDelayed) {
    OvFramePacer pacer(200);
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(6));
        pacer.frameShown();
        EXPECT_EQ(pacer.lastWait(), 0) << "frame " << i;
    }
    EXPECT_FALSE(pacer.isPacing());
}

// A window moved to a display of another rate: the pacer keeps to the new one
// from its next frame (here from 50 Hz to 200 Hz, where it waits a quarter as long).
TEST(FramePacer, TheCadenceFollowsANewRefreshRate) {
    OvFramePacer pacer(50);
    for (int i = 0; i < 20; ++i) pacer.frameShown();
    ASSERT_TRUE(pacer.isPacing());
    pacer.setRefresh(200);
    std::vector<double> waits;
    for (int i = 0; i < 21; ++i) {
        pacer.frameShown();
        waits.push_back(pacer.lastWait());
    }
    std::nth_element(waits.begin(), waits.begin() + 10, waits.end());
    EXPECT_GT(waits[10], 0.002);
    EXPECT_LT(waits[10], 0.012) << "a 200 Hz period is 5 ms, a 50 Hz one 20 ms";
}
