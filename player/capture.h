// The capture of a demo made with the kit: the whole program of its capture
// tool, or of its player started with --capture.
#pragma once

#include "player/description.h"

// Renders the demo as the command line (the capture's flags) asks; name is the
// program as messages and the usage call it ("saltglass-capture"). The exit
// status: 0, 2 for a bad command line, 255 for a failure, 128 + the signal for
// a run stopped by Ctrl-C or SIGTERM.
int ovCaptureMain(const OvDemoDescription& demo, const char* name, int argc, char** argv);
