#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <chrono>
#include <thread>

#include "player/frame_stats.h"

// A frame's time is what the frame needed: the sleep the presentation made to
// keep to the refresh is taken out of it (so a run that keeps every refresh does
// not count as missing them), while the run's seconds still include it. After a
// restart (a seek landing) the time the unseen replay took is no frame.
TEST(FrameStats, PacingSleepCountsInTheRunNotInTheFrame) {
    OvFrameClock clock;
    OvFrameStats stats(60);
    double seconds = 0, slept = 0;
    EXPECT_FALSE(clock.frameShown(0, seconds, slept)) << "the first frame starts the clock";
    for (double paced : {0.035, 0.035, 0.0}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        ASSERT_TRUE(clock.frameShown(paced, seconds, slept));
        stats.frameShown(seconds, slept, 60);
    }
    nlohmann::json record = nlohmann::json::parse(stats.toJson());
    EXPECT_EQ(record["frames"], 3);
    EXPECT_GE(record["seconds"].get<double>(), 0.12);
    EXPECT_EQ(record["missed"], 1) << "the unpaced 40 ms frame misses a 60 Hz refresh, the paced ones do not";
    const auto& black = record["scenes"]["black"];
    EXPECT_LT(black["median_ms"].get<double>(), 35.0) << "a paced frame is ~5 ms of work";
    EXPECT_GE(black["max_ms"].get<double>(), 40.0);

    clock.restart();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_FALSE(clock.frameShown(0, seconds, slept)) << "the first frame after a restart only starts the clock";
}

// A frame missed its refresh when it took over one and a half periods of the
// display it was shown on: the same 12 ms frame misses at 144 Hz, not at 60 Hz.
TEST(FrameStats, MissedFramesAreRatedAgainstTheirOwnDisplay) {
    struct Case {
        double seconds, hz;
        bool missed;
    };
    OvFrameStats stats(60);
    size_t missed = 0;
    for (const Case& c : {Case{0.012, 60, false}, Case{0.012, 144, true}, Case{0.026, 60, true}, Case{0.009, 144, false}}) {
        EXPECT_EQ(ovFrameMissed(c.seconds, c.hz), c.missed) << c.seconds << " s at " << c.hz << " Hz";
        stats.frameShown(c.seconds, 0, c.hz);
        missed += c.missed;
    }
    EXPECT_EQ(stats.missed(), missed);
    EXPECT_EQ(stats.refresh(), 144) << "the record names the display the run ended on";
    // The record says when each missed frame began, so a slow one can be found.
    nlohmann::json late = stats.record()["missed_frames"];
    ASSERT_EQ(late.size(), missed);
    EXPECT_NEAR(late[0]["at_s"].get<double>(), 0.012, 1e-9);
    EXPECT_NEAR(late[1]["at_s"].get<double>(), 0.024, 1e-9);
    EXPECT_NEAR(late[1]["ms"].get<double>(), 26, 1e-9);
    EXPECT_EQ(late[1]["scene"], "black");
}
