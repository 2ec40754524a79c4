// The demo's composed music: its score, its length and its level.
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/error.h"
#include "core/server.h"
#include "storage/storage.h"
#include "tests/support/test_support.h"
#include "tools/score/score_check.h"

namespace {
std::string modulePath() { return std::string(OV_BUILD_DIR) + "/data/music.xm"; }
}  // namespace

TEST(DemoMusic, EveryCueOfTheScoreSucceedsAndTheQuitComesLast) {
    ErrorCapture errors;
    ASSERT_TRUE(createStorage(nullptr));
    ASSERT_TRUE(createServer());
    ScoreCheck check = checkScore(modulePath());
    destroyServer();
    destroyStorage();
    ASSERT_TRUE(check.loaded);
    EXPECT_TRUE(check.failures.empty()) << describe(check);
    EXPECT_TRUE(check.unusedSignals.empty()) << describe(check);
    EXPECT_TRUE(check.endsWithQuit);
}

TEST(DemoMusic, ShapeLengthAndLevel) {
    std::string bytes = readWholeFile(modulePath());
    std::ostringstream quiet;
    openmpt::module module(bytes.data(), bytes.size(), quiet);
    EXPECT_EQ(module.get_num_channels(), 10);
    EXPECT_EQ(module.get_num_patterns(), 26);
    EXPECT_EQ(module.get_num_orders(), 26);
    EXPECT_GE(module.get_current_tempo(), 120);
    EXPECT_LE(module.get_current_tempo(), 150);
    double length = module.get_duration_seconds();
    EXPECT_GE(length, 150.0);
    EXPECT_LE(length, 210.0);
    std::vector<float> left(4096), right(4096);
    float peak = 0;
    double energy = 0;
    size_t frames = 0;
    for (;;) {
        size_t got = module.read(44100, left.size(), left.data(), right.data());
        if (got == 0) break;
        for (size_t i = 0; i < got; ++i) {
            peak = std::max(peak, std::max(std::fabs(left[i]), std::fabs(right[i])));
            energy += left[i] * left[i] + right[i] * right[i];
        }
        frames += got;
    }
    EXPECT_NEAR(frames / 44100.0, length, 0.5);
    EXPECT_LE(20 * std::log10(peak), -1.0) << "no clipping";
    EXPECT_GE(20 * std::log10(std::sqrt(energy / (2 * frames))), -30.0) << "and not too quiet";
}
