// The screen modes a platform without a screen offers (the headless EGL one on
// Linux, the hidden window on Windows): the sizes a capture is most often asked
// for, in 32 bits.
#pragma once

#include "context/platform.h"

// The mode at index (from 0); false past the last.
bool headlessScreenMode(int index, OvPlatformMode& mode);
