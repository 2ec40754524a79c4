/*
 * Turns the capture's command line into an OvCaptureOptions or a one-line error, and builds the
 * usage text. parseCaptureOptions reads the arguments in order, storing each value it accepts, and
 * checks the time span only after the last one, when the rate is settled. That check compares
 * frame numbers from frameAt, and trimmedSeconds puts the times into its messages.
 */
#include "player/capture_options.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "player/options.h"

namespace {
// After the usage's first lines, which name the program; the --fps line goes
// between the two parts.
const char* kUsageBeforeRate =
    "Renders the demo from the folder that holds data/, at a fixed frame rate.\n"
    "  --size WxH     the picture's size, 16x16 to 16384x16384 (default 1280x720)\n";
const char* kUsageAfterRate =
    "  --frames DIR   write each frame as DIR/frameNNNNN.png (DIR is made when missing)\n"
    "  --audio FILE   write the music as a 16-bit stereo WAV file\n"
    "  --video FILE   write an MP4 video with the music (needs ffmpeg)\n"
    "  --from S       start writing at second S (default 0)\n"
    "  --to S         stop at second S (default: the music's quit mark)\n"
    "  --every K      write every K-th frame (default 1); the video then runs at N/K frames a second\n"
    "Ctrl-C stops the run and removes what it wrote.\n";


// The largest picture the software renderer draws.
const unsigned kSizeLimit = 16384;
}  // namespace

std::string trimmedSeconds(double seconds) {
    // %g keeps six significant digits and drops trailing zeros: 2.50 gives 2.5, but 1234567 gives
    // 1.23457e+06.
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

std::string captureUsage(const char* program) {
    // The length of this piece also indents the second line, so that the options line up: 7 + 17 +
    // 1 = 25 columns for saltglass-capture.
    std::string first = std::string("usage: ") + program + " ";
    return first + "[--size WxH] [--fps N] [--frames DIR] [--audio FILE.wav] [--video FILE.mp4]\n" +
           std::string(first.size(), ' ') + "[--from S] [--to S] [--every K]\n" + kUsageBeforeRate +
           "  --fps N        frames per second, 1 to 240 (default " + std::to_string(OvRunClock::kFixedRate) + ")\n" +
           kUsageAfterRate;
}

unsigned long long frameAt(double seconds, unsigned fps) {
    // The 1e-6 comes off before rounding up, so a product a hair above a whole number stays on it:
    // 2.2 * 25 comes out as 55.00000000000001, which ceil alone would make 56. A time between two
    // frames still goes up: 2.21 * 25 = 55.25 gives 56.
    return static_cast<unsigned long long>(std::ceil(seconds * fps - 1e-6));
}

// On false, o keeps the values stored before the error. An option given twice takes its last
// value.
bool parseCaptureOptions(int argc, char** argv, OvCaptureOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad argument after --help still fails the call.
            o.help = true;
            continue;
        }
        // Tested ahead of the known options, so that the user reads the reason and not "unknown
        // option".
        if (a == "--loop") {
            error = "--loop: the capture renders the demo straight through; a section is looped in the player, with --dev";
            return false;
        }
        const bool known = a == "--size" || a == "--fps" || a == "--every" || a == "--from" || a == "--to" ||
                           a == "--frames" || a == "--audio" || a == "--video";
        if (!known) {
            error = a + ": unknown option";
            return false;
        }
        if (i + 1 >= argc) {
            error = a + ": needs a value";
            return false;
        }
        const char* v = argv[++i];
        std::string given = a + " " + v + ": ";
        if (a == "--size") {
            if (!parseSize(v, kSizeLimit, o.width, o.height) || o.width < 16 || o.height < 16) {
                error = given + "the size must be WxH from 16x16 to 16384x16384";
                return false;
            }
        } else if (a == "--fps") {
            if (!wholeNumber(v, 1, 240, o.fps)) {
                error = given + "the rate must be 1 to 240";
                return false;
            }
        } else if (a == "--every") {
            if (!wholeNumber(v, 1, 1000000, o.every)) {
                error = given + "must be a whole number, 1 or more";
                return false;
            }
        } else if (a == "--from" || a == "--to") {
            double seconds = 0;
            if (!parseSeconds(v, seconds)) {
                error = given + "must be a number of seconds, 0 or more";
                return false;
            }
            (a == "--from" ? o.from : o.to) = seconds;
        } else {
            // An empty name would look the same as an option that was not given.
            if (!*v) {
                error = a + ": needs a file name";
                return false;
            }
            (a == "--frames" ? o.frames : a == "--audio" ? o.audio : o.video) = v;
        }
    }
    // The rate may come after the times on the line: their frames are known here.
    for (auto [flag, seconds] : {std::pair<const char*, double>{"--from", o.from}, {"--to", o.to}}) {
        // Must precede the frameAt calls below, which need products under the limit. Without --to
        // the product is negative and passes.
        if (seconds * o.fps >= kFrameLimit) {
            error = std::string(flag) + " " + trimmedSeconds(seconds) + ": too large to count in frames at " +
                    std::to_string(o.fps) + " frames a second";
            return false;
        }
    }
    // A negative o.to means that --to was not given.
    if (o.to >= 0 && o.to <= o.from) {
        error = "--to " + trimmedSeconds(o.to) + ": must be after --from " + trimmedSeconds(o.from);
        return false;
    }
    // Two different times can still share a first frame: at 25 frames a second, 1.01 and 1.03 give
    // 25.25 and 25.75, both frame 26, which leaves nothing to write.
    if (o.to >= 0 && frameAt(o.to, o.fps) <= frameAt(o.from, o.fps)) {
        error = "--to " + trimmedSeconds(o.to) + ": no frame from --from " + trimmedSeconds(o.from) + " to there at " +
                std::to_string(o.fps) + " frames a second";
        return false;
    }
    return true;
}

