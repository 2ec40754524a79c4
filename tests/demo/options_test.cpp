// The player's command line, and the full-screen size it asks of the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/platform.h"
#include "player/options.h"
#include "player/screen.h"

namespace {
// Builds an argument list as main would get it, with a program name in front. The pointers lead
// into words, which is this function's own copy and ends with the call, so nothing in options may
// keep them. No null pointer closes the list; the parser has to go by the count.
bool parse(std::vector<std::string> words, OvPlayerOptions& options, std::string& error) {
    std::vector<char*> argv{const_cast<char*>("saltglass")};
    for (std::string& w : words) argv.push_back(w.data());
    return parsePlayerOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}
}  // namespace

TEST(OvPlayerOptions, GoodCommandLines) {
    OvPlayerOptions o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_EQ(o.display, OvPlayerOptions::ASK) << "no arguments: the dialog";
    // Fresh options before each parse, so a value left by the last command line cannot make a
    // check pass.
    o = OvPlayerOptions();
    ASSERT_TRUE(parse({"--window", "640x360", "--from", "150.5", "--mute"}, o, error)) << error;
    EXPECT_EQ(o.display, OvPlayerOptions::WINDOW);
    EXPECT_EQ(o.width, 640u);
    EXPECT_EQ(o.height, 360u);
    EXPECT_DOUBLE_EQ(o.from, 150.5);
    EXPECT_TRUE(o.mute);
    o = OvPlayerOptions();
    // The size after --fullscreen may be left out, so the parser must see that the next word is an
    // option and not a size.
    ASSERT_TRUE(parse({"--fullscreen", "--mute"}, o, error)) << error;
    EXPECT_EQ(o.display, OvPlayerOptions::FULLSCREEN);
    EXPECT_EQ(o.width, 0u) << "the desktop's mode";
    o = OvPlayerOptions();
    ASSERT_TRUE(parse({"--fullscreen", "1920x1080"}, o, error)) << error;
    EXPECT_EQ(o.width, 1920u);
}

TEST(OvPlayerOptions, EachBadRequestIsNamed) {
    struct Case {
        std::vector<std::string> words;
        const char* error;
    };
    // The whole text is compared: it opens with the option and, where a value was read, that
    // value. A bad size is worded differently for the two modes, since only the window's names a
    // minimum.
    for (const Case& c : {
             Case{{"--bogus"}, "--bogus: unknown option"},
             Case{{"--window"}, "--window: needs a size such as 1280x720"},
             Case{{"--window", "0x0"}, "--window 0x0: the size must be WxH, at least 320x240"},
             Case{{"--window", "800"}, "--window 800: the size must be WxH, at least 320x240"},
             Case{{"--fullscreen", "big"}, "--fullscreen big: the size must be WxH, such as 1920x1080"},
             Case{{"--window", "640x480", "--fullscreen"}, "--fullscreen: only one of --window and --fullscreen"},
             Case{{"--from", "-3"}, "--from -3: the time must be a number of seconds, 0 or more"},
             Case{{"--from", "soon"}, "--from soon: the time must be a number of seconds, 0 or more"},
         }) {
        OvPlayerOptions o;
        std::string error;
        EXPECT_FALSE(parse(c.words, o, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

// The headless platform's screen offers six sizes; a size it lacks is refused
// with the list.
TEST(DemoScreen, FullScreenSizeMustBeOffered) {
    IOvPlatform* old = setPlatform(getHeadlessPlatform());
    OvPlayerOptions o;
    o.display = OvPlayerOptions::FULLSCREEN;
    OvDisplaySettings settings;
    std::string error;
    // No size has been set on the options, yet the settings must come back with a real width.
    ASSERT_TRUE(choosePlayerScreen(o, settings, error)) << error;
    EXPECT_FALSE(settings.windowed);
    EXPECT_GT(settings.width, 0u);
    o.width = 1000;
    o.height = 700;
    EXPECT_FALSE(choosePlayerScreen(o, settings, error));
    // Searching backwards from position 0 can only match at the start, so this checks how the
    // message begins; the list of sizes after it is left open.
    EXPECT_EQ(error.rfind("--fullscreen 1000x700: the screen does not offer that size; it offers ", 0), 0u) << error;
    EXPECT_NE(error.find("1280x720"), std::string::npos) << error;
    setPlatform(old);
}
