#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <chrono>
#include <thread>

#include "demo/frame_stats.h"

// A frame's time is what the frame needed: the sleep the presentation made to
// keep to the refresh is taken out of it (so a run that keeps every refresh does
// not count as missing them), while the run's seconds still include it.
TEST(FrameStats, PacingSleepCountsInTheRunNotInTheFrame) {
    DemoFrameStats stats(60);
    stats.frameDrawn();
    for (double paced : {0.035, 0.035, 0.0}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        stats.frameDrawn(paced);
    }
    nlohmann::json record = nlohmann::json::parse(stats.toJson());
    EXPECT_EQ(record["frames"], 3);
    EXPECT_GE(record["seconds"].get<double>(), 0.12);
    EXPECT_EQ(record["missed"], 1) << "the unpaced 40 ms frame misses a 60 Hz refresh, the paced ones do not";
    const auto& black = record["scenes"]["black"];
    EXPECT_LT(black["median_ms"].get<double>(), 35.0) << "a paced frame is ~5 ms of work";
    EXPECT_GE(black["max_ms"].get<double>(), 40.0);
}
