// The player's command line. With no arguments the program asks for its display
// in the settings dialog; the flags skip the dialog or change how the run starts.
// Also what the player's and the capture's command lines share: the parsers of
// numbers, sizes and seconds, and the report of a bad request.
#pragma once

#include <string>

struct OvPlayerOptions {
    enum Display { ASK, WINDOW, FULLSCREEN };
    Display display = ASK;
    unsigned width = 0;   // WINDOW: the client area; FULLSCREEN: 0 x 0 is the desktop's mode
    unsigned height = 0;
    double from = 0;      // seconds into the demo at which the run starts
    bool mute = false;    // silent, in real time
    std::string stats;    // where to write the run's frame times (JSON); "" for nowhere
    bool developer = false;  // the demo maker's keys: pause, seek, restart
    double loopStart = -1;   // --loop A:B (with --dev): the section played again and again;
    double loopEnd = -1;     // -1 for none. Without --from the run starts at A.
    bool help = false;
    bool version = false;
};

// The usage text under the program's name, ending in a line end.
std::string playerUsage(const char* program);
// Fills options from argv. False with error set to one line that names the flag
// or value and says why (no program name, no line end).
bool parsePlayerOptions(int argc, char** argv, OvPlayerOptions& options, std::string& error);

// A whole number from low to high written in decimal digits alone (no sign, no
// blank, leading zeros allowed); false otherwise, out unchanged.
bool wholeNumber(const char* text, unsigned low, unsigned high, unsigned& out);
// "WxH" with both parts whole numbers from 1 to limit; false otherwise.
bool parseSize(const char* text, unsigned limit, unsigned& width, unsigned& height);
// A finite decimal number of seconds, 0 or more; false otherwise.
bool parseSeconds(const char* text, double& seconds);
// "A:B", both parts seconds as parseSeconds takes them; false otherwise.
bool parseSection(const char* text, double& start, double& end);

// A bad request: "<program>: <line>" and then the usage, on standard error
// (or, without one, in the error box: reportProblem).
// Returns the exit status for it, 2.
int usageError(const char* program, const std::string& line, const std::string& usage);
