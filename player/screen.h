// The display the command line asks for, checked against the screen before
// anything opens.
#pragma once

#include <string>

#include "context/context.h"
#include "player/options.h"

// WINDOW: that client area. FULLSCREEN: the desktop's own mode, or the size
// asked for when the screen offers it. False with error naming the flag and the
// sizes the screen offers.
bool choosePlayerScreen(const OvPlayerOptions& options, OvDisplaySettings& settings, std::string& error);
