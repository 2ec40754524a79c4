/*
 * Turns the program's arguments into an OvPlayerOptions, or into one line that says what is wrong
 * with them. parsePlayerOptions walks argv once and hands each value to the small parsers, which
 * refuse a text unless all of it fits. The rules that join several flags are checked after the
 * walk, so the flags may come in any order. The first problem ends the parse, with the options
 * filled as far as it got. Callers join that line with playerUsage and pass both to usageError for
 * the exit status.
 */
#include "player/options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/error.h"

namespace {
// After the first line, which names the program.
const char* kUsage =
    "With no display flag, a dialog asks for full screen or a window.\n"
    "  --window WxH       play in a window whose picture is W by H pixels\n"
    "  --fullscreen [WxH] play full screen, in the desktop's mode or in the mode W by H\n"
    "  --from S           start S seconds into the demo, the picture and music as they are there\n"
    "  --mute             play in real time without sound\n"
    "  --stats FILE       write the run's frame times per scene to FILE (JSON) when it ends\n"
    "  --dev              the demo maker's keys: Space pauses and resumes, Left and Right jump\n"
    "                     5 s back or on, Home starts again, PageUp and PageDown go to the\n"
    "                     previous and next pattern of the music's order list, comma and period\n"
    "                     a beat back or on, [ and ] set a loop's start and end, Backspace\n"
    "                     clears it, F1 shows the overlay; the music, an image or a scene\n"
    "                     changed in data/ is used from the same second\n"
    "  --loop A:B         with --dev: play from second A to second B again and again\n"
    "  --help             print this and exit\n"
    "  --version          print the version and exit\n"
    "Escape or closing the window ends the demo.\n"
    "With --capture first, the rest is the capture tool's command line (--capture --help).\n";
}  // namespace

// The bounds are checked at different times: a value over high can only grow, so it is refused at
// once, while one under low may still grow with the next digit. out is written last, after both
// have passed.
bool wholeNumber(const char* text, unsigned low, unsigned high, unsigned& out) {
    if (!*text) return false;
    unsigned long long value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        // value is at most high here, so ten times it plus a digit fits the 64-bit type however
        // long the text is.
        value = value * 10 + static_cast<unsigned>(*p - '0');
        if (value > high) return false;  // before it could overflow
    }
    if (value < low) return false;
    out = static_cast<unsigned>(value);
    return true;
}

int usageError(const char* program, const std::string& line, const std::string& usage) {
    reportProblem(program, line + "\n" + usage);
    return 2;
}

std::string playerUsage(const char* program) {
    std::string first = std::string("usage: ") + program + " ";
    // The second line is indented by the length of the first one's start, so the flags line up:
    // "usage: demo " gives 12 blanks.
    return first + "[--window WxH | --fullscreen [WxH]] [--from S] [--mute] [--stats FILE] [--dev]\n" +
           std::string(first.size(), ' ') + "[--loop A:B] [--help] [--version]\n" + kUsage;
}

bool parseSize(const char* text, unsigned limit, unsigned& width, unsigned& height) {
    // Splits at the first x: "1280x720" gives "1280" and "720", while "1280x720x2" leaves "720x2",
    // which wholeNumber refuses. width is written before the second part is read, so it can change
    // even when the result is false.
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    std::string w(text, x);
    return wholeNumber(w.c_str(), 1, limit, width) && wholeNumber(x + 1, 1, limit, height);
}

bool parseSeconds(const char* text, double& seconds) {
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // For an empty text strtod stops at its end just as after a good number, so that case needs
    // its own test. A rest such as the s of "5s" leaves end short of the terminator, and "inf" and
    // "nan" parse but are not finite.
    if (!*text || !end || *end != '\0' || !std::isfinite(value) || value < 0) return false;
    seconds = value;
    return true;
}

// Takes the two parts in either order of size; parsePlayerOptions is what demands that the end
// comes after the start.
bool parseSection(const char* text, double& start, double& end) {
    const char* colon = std::strchr(text, ':');
    if (!colon) return false;
    std::string first(text, colon);
    return parseSeconds(first.c_str(), start) && parseSeconds(colon + 1, end);
}

bool parsePlayerOptions(int argc, char** argv, OvPlayerOptions& o, std::string& error) {
    // Returns false so that a branch can set error and leave in one statement.
    auto fail = [&](const std::string& text) {
        error = text;
        return false;
    };
    bool fromGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        // The next word, or null after the last one. A branch that uses it must also step i past
        // it, or the loop would read the value as a flag.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (flag == "--help" || flag == "-h") {
            // Only noted: the parse goes on, so an unknown word after --help still fails.
            o.help = true;
        } else if (flag == "--version") {
            o.version = true;
        } else if (flag == "--mute") {
            o.mute = true;
        } else if (flag == "--dev") {
            o.developer = true;
        } else if (flag == "--window") {
            // display doubles as the mark that a display flag was seen, so a repeated --window is
            // refused as well as a mix of the two.
            if (o.display != OvPlayerOptions::ASK) return fail("--window: only one of --window and --fullscreen");
            if (!value) return fail("--window: needs a size such as 1280x720");
            if (!parseSize(value, 16384, o.width, o.height) || o.width < 320 || o.height < 240) {
                return fail("--window " + std::string(value) + ": the size must be WxH, at least 320x240");
            }
            o.display = OvPlayerOptions::WINDOW;
            ++i;
        } else if (flag == "--fullscreen") {
            if (o.display != OvPlayerOptions::ASK) return fail("--fullscreen: only one of --window and --fullscreen");
            // Set before the size is looked at, since the flag is complete without one. In
            // "--fullscreen --mute" the size stays 0 x 0 and --mute is read as the next flag.
            o.display = OvPlayerOptions::FULLSCREEN;
            // The size is optional: a next word that is not a flag is the size.
            if (value && std::strncmp(value, "-", 1) != 0) {
                if (!parseSize(value, 16384, o.width, o.height)) {
                    return fail("--fullscreen " + std::string(value) + ": the size must be WxH, such as 1920x1080");
                }
                ++i;
            }
        } else if (flag == "--stats") {
            if (!value || !*value) return fail("--stats: needs a file name");
            o.stats = value;
            ++i;
        } else if (flag == "--from") {
            if (!value) return fail("--from: needs a time in seconds");
            if (!parseSeconds(value, o.from)) {
                return fail("--from " + std::string(value) + ": the time must be a number of seconds, 0 or more");
            }
            // from alone cannot tell, as 0 is both its default and a valid request: "--from 0
            // --loop 60:70" must start at 0, not at 60.
            fromGiven = true;
            ++i;
        } else if (flag == "--loop") {
            if (!value) return fail("--loop: needs a section A:B in seconds, such as 60:70");
            std::string given = "--loop " + std::string(value) + ": ";
            if (!parseSection(value, o.loopStart, o.loopEnd)) {
                return fail(given + "the section must be A:B in seconds, such as 60:70");
            }
            if (o.loopEnd <= o.loopStart) return fail(given + "its end must come after its start");
            ++i;
        } else {
            return fail(flag + ": unknown option");
        }
    }
    // A given loop ends above its start, which is 0 or more, so the default of -1 means no loop.
    // Tested here because --dev may follow --loop.
    if (o.loopEnd >= 0 && !o.developer) return fail("--loop: only with --dev, the demo maker's mode");
    if (o.loopEnd >= 0 && !fromGiven) o.from = o.loopStart;
    return true;
}
