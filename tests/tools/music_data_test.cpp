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
#include <cairo.h>

#include "music/music.h"
#include "tools/score/score_check.h"
#include "tools/score/timeline_picture.h"
#include "tools/xm/xm_writer.h"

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

namespace {
// Checks a small module whose channel 0 sends the given (row, signal) marks;
// rows last 0.12 s (speed 6 at 125 BPM).
ScoreCheck checkMarks(const std::vector<std::pair<unsigned, uint8_t>>& marks) {
    TempDir dir;
    std::vector<unsigned char> bytes = writeXm(markedSong(64, 1, marks));
    dir.write("marks.xm", std::string(bytes.begin(), bytes.end()));
    ErrorCapture errors;
    createStorage(nullptr);
    createServer();
    ScoreCheck check = checkScore(dir.file("marks.xm"));
    destroyServer();
    destroyStorage();
    return check;
}
}  // namespace

// Two events of one effect whose order matters, two rows (0.24 s) apart: at the
// slowest frame the demo keeps its order at, both can arrive in one update, newest
// first. Signals: 9 create hyper, 10 delete hyper, 21 notify hyper, 0 quit.
TEST(ScoreCheck, EventsWhoseOrderMattersMustFallIntoDifferentFrames) {
    struct Case {
        const char* what;
        std::vector<std::pair<unsigned, uint8_t>> marks;
        const char* failure;  // "" when the score holds
    };
    for (const Case& c : {
             Case{"delete, then create again", {{0, 9}, {10, 10}, {12, 9}, {30, 10}, {40, 0}}, "create hyper (intro)"},
             Case{"create, then notify", {{0, 9}, {2, 21}, {30, 10}, {40, 0}}, "notify hyper.vibrate"},
             Case{"notify, then delete", {{0, 9}, {20, 21}, {22, 10}, {40, 0}}, "delete hyper"},
             Case{"all far apart", {{0, 9}, {10, 21}, {20, 10}, {30, 9}, {36, 10}, {40, 0}}, ""},
         }) {
        ScoreCheck check = checkMarks(c.marks);
        ASSERT_TRUE(check.loaded) << c.what;
        std::string failures;
        for (const std::string& f : check.failures) failures += f + "\n";
        if (*c.failure) {
            EXPECT_NE(failures.find(std::string(c.failure) + ": within 0.3 s"), std::string::npos) << c.what << "\n" << failures;
        } else {
            EXPECT_EQ(failures, "") << c.what;
        }
    }
}

namespace {
// Red pixels of a PNG picture: the colour of events that would fail.
int redPixels(const std::string& png) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    int red = 0;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        const unsigned char* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < cairo_image_surface_get_height(s); ++y) {
            for (int x = 0; x < cairo_image_surface_get_width(s); ++x) {
                const unsigned char* p = data + y * stride + x * 4;  // B G R A
                red += p[2] > 180 && p[1] < 60 && p[0] < 60;
            }
        }
    }
    cairo_surface_destroy(s);
    return red;
}
}  // namespace

// The timeline picture, PNG or SVG: the demo's own score draws no red; a score
// with an event that would fail draws it in red.
TEST(ScoreCheck, TimelinePictureShowsFailuresInRed) {
    ErrorCapture errors;
    TempDir dir;
    createStorage(nullptr);
    createServer();
    ScoreCheck good = checkScore(modulePath());
    destroyServer();
    destroyStorage();
    ASSERT_TRUE(writeTimelinePicture(good, modulePath(), dir.file("demo.png")));
    ASSERT_TRUE(writeTimelinePicture(good, modulePath(), dir.file("demo.svg")));
    EXPECT_EQ(redPixels(dir.file("demo.png")), 0);
    cairo_surface_t* s = cairo_image_surface_create_from_png(dir.file("demo.png").c_str());
    EXPECT_EQ(cairo_image_surface_get_width(s), 1920);
    cairo_surface_destroy(s);
    EXPECT_NE(dir.read("demo.svg").find("<svg"), std::string::npos);

    ScoreCheck bad = checkMarks({{0, 9}, {10, 10}, {12, 9}, {30, 10}, {40, 0}});
    ASSERT_FALSE(bad.failures.empty());
    ASSERT_TRUE(writeTimelinePicture(bad, modulePath(), dir.file("bad.png")));
    EXPECT_GT(redPixels(dir.file("bad.png")), 50);
    EXPECT_FALSE(writeTimelinePicture(bad, modulePath(), "/nonexistent/folder/x.png"));
}

// The picture's order list: the demo's 26 entries, one pattern each, 7.68 s
// apart (64 rows of 0.12 s), and nothing for the fade-out after the end, where
// libopenmpt stands at the first entry again.
TEST(ScoreCheck, TimelineShowsEachEntryOfTheOrderListOnce) {
    std::vector<TimelineOrder> orders = timelineOrders(modulePath());
    ASSERT_EQ(orders.size(), 26u);
    for (int k = 0; k < 26; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(orders[k].order, k);
        EXPECT_EQ(orders[k].pattern, k);
        EXPECT_NEAR(orders[k].start, 7.68 * k, 1e-6);
    }
    EXPECT_TRUE(timelineOrders("/nonexistent.xm").empty());
}

TEST(DemoMusic, ShapeLengthAndLevel) {
    std::string bytes = readWholeFile(modulePath());
    std::ostringstream quiet;
    openmpt::module module(bytes.data(), bytes.size(), quiet);
    // At the level the demo plays it.
    module.set_render_param(openmpt::module::RENDER_MASTERGAIN_MILLIBEL, OV_MUSIC_GAIN_MILLIBEL);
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
    double energy = 0, intro = 0, chorus = 0;
    size_t frames = 0, introFrames = 0, chorusFrames = 0;
    for (;;) {
        size_t got = module.read(OV_SAMPLE_RATE, left.size(), left.data(), right.data());
        if (got == 0) break;
        for (size_t i = 0; i < got; ++i) {
            peak = std::max(peak, std::max(std::fabs(left[i]), std::fabs(right[i])));
            double e = left[i] * left[i] + right[i] * right[i];
            energy += e;
            double t = static_cast<double>(frames + i) / OV_SAMPLE_RATE;
            if (t < 7) intro += e, ++introFrames;
            if (t > 170 && t < 190) chorus += e, ++chorusFrames;
        }
        frames += got;
    }
    EXPECT_NEAR(static_cast<double>(frames) / OV_SAMPLE_RATE, length, 0.5);
    EXPECT_LE(20 * std::log10(peak), -1.0) << "no clipping";
    EXPECT_GE(20 * std::log10(std::sqrt(energy / (2 * frames))), -20.0) << "and not quiet";
    ASSERT_GT(introFrames * chorusFrames, 0u);
    EXPECT_GE(10 * std::log10((chorus / chorusFrames) / (intro / introFrames)), 6.0)
        << "the intro swells well under the final chorus";
}
