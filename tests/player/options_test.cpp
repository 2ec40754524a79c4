// The player's and the capture's command lines, and the full-screen size the
// player asks of the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/platform.h"
#include "player/capture_options.h"
#include "player/options.h"
#include "player/screen.h"

namespace {
// The words are taken by value because argv points into their own characters: the list must
// neither grow nor go away before the parser returns. The program's name fills argv[0], as in
// main(), but no null pointer closes the array, so the parser has to go by the count. Options are
// passed on as they come; the caller resets them.
bool parse(std::vector<std::string> words, OvPlayerOptions& options, std::string& error) {
    std::vector<char*> argv{const_cast<char*>("saltglass")};
    for (std::string& w : words) argv.push_back(w.data());
    return parsePlayerOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

// Builds argv as parse() does, for the capture's parser.
bool parseCapture(std::vector<std::string> words, OvCaptureOptions& options, std::string& error) {
    std::vector<char*> argv{const_cast<char*>("saltglass-capture")};
    for (std::string& w : words) argv.push_back(w.data());
    return parseCaptureOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}
}  // namespace

TEST(OvPlayerOptions, GoodCommandLines) {
    OvPlayerOptions o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_EQ(o.display, OvPlayerOptions::ASK) << "no arguments: the dialog";
    // Each line starts from fresh options, since parse() does not reset them. Without this the 640
    // set by the --window line could still stand where the --fullscreen line expects a width of 0.
    o = OvPlayerOptions();
    ASSERT_TRUE(parse({"--window", "640x360", "--from", "150.5", "--mute"}, o, error)) << error;
    EXPECT_EQ(o.display, OvPlayerOptions::WINDOW);
    EXPECT_EQ(o.width, 640u);
    EXPECT_EQ(o.height, 360u);
    EXPECT_DOUBLE_EQ(o.from, 150.5);
    EXPECT_TRUE(o.mute);
    o = OvPlayerOptions();
    // The size after --fullscreen may be left out, so the option that follows must not be read as
    // one.
    ASSERT_TRUE(parse({"--fullscreen", "--mute"}, o, error)) << error;
    EXPECT_EQ(o.display, OvPlayerOptions::FULLSCREEN);
    EXPECT_EQ(o.width, 0u) << "the desktop's mode";
    o = OvPlayerOptions();
    ASSERT_TRUE(parse({"--fullscreen", "1920x1080"}, o, error)) << error;
    EXPECT_EQ(o.width, 1920u);
    // A loop starts the run at its start, unless --from says otherwise.
    struct Loop {
        std::vector<std::string> words;
        double start, end, from;
    };
    // The order of the words must not matter. In the second line --dev comes after --loop, so
    // whether a loop is allowed can be settled only once the whole line is read. In the third,
    // --from 80 comes first and must survive the loop's start of 60, even though 80 lies past the
    // loop's end.
    for (const Loop& c : {Loop{{"--dev", "--loop", "60:70.5"}, 60, 70.5, 60},
                          Loop{{"--loop", "0:5", "--dev", "--from", "0"}, 0, 5, 0},
                          Loop{{"--from", "80", "--dev", "--loop", "60:70"}, 60, 70, 80}}) {
        o = OvPlayerOptions();
        ASSERT_TRUE(parse(c.words, o, error)) << error;
        EXPECT_DOUBLE_EQ(o.loopStart, c.start);
        EXPECT_DOUBLE_EQ(o.loopEnd, c.end);
        EXPECT_DOUBLE_EQ(o.from, c.from);
    }
}

TEST(OvPlayerOptions, EachBadRequestIsNamed) {
    struct Case {
        std::vector<std::string> words;
        const char* error;
    };
    // A text of the wrong form and a value out of order get different messages: "60:-1" is no
    // section at all, while "70:60" and "60:60" are read and then refused because the end must be
    // strictly later than the start. An option lacking its value is named alone; one with a bad
    // value is named together with it.
    for (const Case& c : {
             Case{{"--bogus"}, "--bogus: unknown option"},
             Case{{"--window"}, "--window: needs a size such as 1280x720"},
             Case{{"--window", "0x0"}, "--window 0x0: the size must be WxH, at least 320x240"},
             Case{{"--window", "800"}, "--window 800: the size must be WxH, at least 320x240"},
             Case{{"--fullscreen", "big"}, "--fullscreen big: the size must be WxH, such as 1920x1080"},
             Case{{"--window", "640x480", "--fullscreen"}, "--fullscreen: only one of --window and --fullscreen"},
             Case{{"--from", "-3"}, "--from -3: the time must be a number of seconds, 0 or more"},
             Case{{"--from", "soon"}, "--from soon: the time must be a number of seconds, 0 or more"},
             Case{{"--dev", "--loop"}, "--loop: needs a section A:B in seconds, such as 60:70"},
             Case{{"--dev", "--loop", "60-70"}, "--loop 60-70: the section must be A:B in seconds, such as 60:70"},
             Case{{"--dev", "--loop", ":70"}, "--loop :70: the section must be A:B in seconds, such as 60:70"},
             Case{{"--dev", "--loop", "60:-1"}, "--loop 60:-1: the section must be A:B in seconds, such as 60:70"},
             Case{{"--dev", "--loop", "70:60"}, "--loop 70:60: its end must come after its start"},
             Case{{"--dev", "--loop", "60:60"}, "--loop 60:60: its end must come after its start"},
             Case{{"--loop", "60:70"}, "--loop: only with --dev, the demo maker's mode"},
         }) {
        OvPlayerOptions o;
        std::string error;
        EXPECT_FALSE(parse(c.words, o, error)) << c.error;
        // The whole text is compared, so a change of wording in the parser has to be made here
        // too.
        EXPECT_EQ(error, c.error);
    }
}

// Both command lines read their whole numbers (sizes, --fps, --every) with one
// parser: decimal digits alone, within the range asked, however long the text.
TEST(WholeNumber, DigitsAloneWithinTheRange) {
    // Both ends of the range belong to it: 1 and 240 are taken, 0 and 241 refused. The value is
    // looked at only when the text is taken.
    struct Case {
        const char* text;
        unsigned low, high;
        bool taken;
        unsigned value;
    };
    // 4294967295 is the largest 32-bit unsigned number. 18446744073709551617 is 2^64 + 1, which
    // would wrap round to 1 in a 64-bit sum and pass as in range, so overflow must be caught while
    // the digits are read. The C library's strtoul would accept the signs and the leading space
    // refused here.
    for (const Case& c : {
             Case{"60", 1, 240, true, 60},
             Case{"1", 1, 240, true, 1},
             Case{"240", 1, 240, true, 240},
             Case{"0007", 1, 240, true, 7},
             Case{"4294967295", 1, 4294967295u, true, 4294967295u},
             Case{"0", 1, 240, false, 0},
             Case{"241", 1, 240, false, 0},
             Case{"4294967296", 1, 4294967295u, false, 0},
             Case{"18446744073709551617", 1, 4294967295u, false, 0},
             Case{"", 1, 240, false, 0},
             Case{"+5", 1, 240, false, 0},
             Case{"-5", 1, 240, false, 0},
             Case{" 5", 1, 240, false, 0},
             Case{"5 ", 1, 240, false, 0},
             Case{"5.0", 1, 240, false, 0},
             Case{"0x10", 1, 240, false, 0},
         }) {
        SCOPED_TRACE(c.text);
        // A mark no case expects as its result, so a write to it on refusal shows.
        unsigned out = 12345;
        EXPECT_EQ(wholeNumber(c.text, c.low, c.high, out), c.taken);
        EXPECT_EQ(out, c.taken ? c.value : 12345u) << "a refused text leaves the number as it was";
    }
}

// The headless platform's screen offers six sizes; a size it lacks is refused
// with the list.
TEST(PlayerScreen, FullScreenSizeMustBeOffered) {
    // The platform is shared by the whole process, so the former one is kept and put back at the
    // end for the tests that follow.
    IOvPlatform* old = setPlatform(getHeadlessPlatform());
    OvPlayerOptions o;
    o.display = OvPlayerOptions::FULLSCREEN;
    OvDisplaySettings settings;
    std::string error;
    // No size was asked for, so the width of 0 in the options must come out as a real one in the
    // settings.
    ASSERT_TRUE(choosePlayerScreen(o, settings, error)) << error;
    EXPECT_FALSE(settings.windowed);
    EXPECT_GT(settings.width, 0u);
    o.width = 1000;
    o.height = 700;
    EXPECT_FALSE(choosePlayerScreen(o, settings, error));
    // rfind() from position 0 matches only at the very start, so this checks the opening of the
    // message and leaves the list of sizes free.
    EXPECT_EQ(error.rfind("--fullscreen 1000x700: the screen does not offer that size; it offers ", 0), 0u) << error;
    EXPECT_NE(error.find("1280x720"), std::string::npos) << error;
    setPlatform(old);
}

// The capture counts its span in frames, exactly: a --from or --to whose frame
// number a double cannot hold (2^53 on) is refused by name, at the rate given
// anywhere on the line; just below that it is a time like any other.
TEST(OvCaptureOptions, TimesTooLargeToCountInFramesAreRefused) {
    struct Case {
        std::vector<std::string> words;
        const char* error;  // "" when the line is good
    };
    // At 2 frames a second, 4503599627370496 (2^52) seconds make exactly 2^53 frames and are
    // refused; one second less makes 9007199254740990, which still passes. In the third line both
    // times are too large and --from is the one named. The messages print a time to six
    // significant digits, hence 4.5036e+15.
    for (const Case& c : {
             Case{{"--to", "1e20"}, "--to 1e+20: too large to count in frames at 60 frames a second"},
             Case{{"--to", "1e300"}, "--to 1e+300: too large to count in frames at 60 frames a second"},
             Case{{"--from", "3e17", "--to", "4e17"}, "--from 3e+17: too large to count in frames at 60 frames a second"},
             Case{{"--to", "4503599627370496", "--fps", "2"}, "--to 4.5036e+15: too large to count in frames at 2 frames a second"},
             Case{{"--to", "4503599627370495", "--fps", "2"}, ""},
         }) {
        std::string line;
        for (const std::string& w : c.words) line += w + " ";
        SCOPED_TRACE(line);
        OvCaptureOptions o;
        std::string error;
        // An empty expected text stands for success, and then the parser must leave the error
        // empty as well.
        EXPECT_EQ(parseCapture(c.words, o, error), !*c.error);
        EXPECT_EQ(error, c.error);
    }
}
