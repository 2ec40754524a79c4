// The primary screen's full-screen modes, one implementation per platform:
// screen_modes_posix.cpp over SDL, screen_modes_win32.cpp over Windows' own
// EnumDisplaySettingsA.
#pragma once

#include "context/platform.h"

// The mode at index (from 0), false past the last. The order is small and
// shallow first (by width, then height, then bits), so that the mode list, which
// adds each mode at its front, starts with the largest, deepest mode. As with
// EnumDisplaySettingsA, index 0 reads the screen's modes afresh and a pass goes
// up from there. On SDL's platforms its video must be running.
bool readScreenMode(int index, OvPlatformMode& mode);
