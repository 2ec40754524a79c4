// The whole program of a demo made with the kit: its main is one call.
//   int main(int argc, char** argv) { return ovPlayerMain(myDemo(), argc, argv); }
// The command line is the player's (see playerUsage), or --capture followed by
// the capture's, which renders the demo without a window (see player/capture.h).
// The description must outlive the call.
#pragma once

#include "description.h"

// The program's exit status: 0 after a whole run, 2 for a bad command line,
// 255 for a failure (after one line on standard error or a message box).
int ovPlayerMain(const OvDemoDescription& demo, int argc, char** argv);
