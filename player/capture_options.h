// The capture's command line: the picture's size and rate, the span of the demo
// and the files to write (PNG frames, a WAV file, an MP4 video).
#pragma once

#include <string>

#include "system/run_clock.h"

struct OvCaptureOptions {
    unsigned width = 1280, height = 720, fps = OvRunClock::kFixedRate, every = 1;
    std::string frames, audio, video;
    double from = 0, to = -1;
    bool help = false;
};

// The usage text under the program's name, ending in a line end.
std::string captureUsage(const char* program);
// False with error set to one line naming the flag or value and why.
bool parseCaptureOptions(int argc, char** argv, OvCaptureOptions& o, std::string& error);
// Frame numbers are counted below this (2^53): up to it a double holds every
// whole number, so seconds * fps names its frame exactly. The parser refuses a
// --from or --to whose seconds * fps reaches it.
const double kFrameLimit = 9007199254740992.0;
// The frame at second s: the first one whose time is not before s. A time given
// in decimals (2.2 s at 25 frames a second) lands on its own frame, however the
// product rounds. seconds * fps must be below kFrameLimit.
unsigned long long frameAt(double seconds, unsigned fps);
// Seconds as the user would write them ("2.5").
std::string trimmedSeconds(double seconds);
