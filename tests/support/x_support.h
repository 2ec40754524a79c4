// Driving real windows on the test's X server (see with-x.sh): commands, window
// lookup through the window manager, and waiting while events are pumped.
#pragma once

#include <functional>
#include <string>

// Runs a shell command; its standard output.
std::string runCommand(const std::string& command);
// The X id ("0x...") of the window whose title is exactly title, or "".
std::string findWindow(const std::string& title);
// Pumps window events and delivers posted messages until done() or the timeout.
bool pumpUntil(const std::function<bool()>& done, double seconds = 10.0);
// True when the tests run on an X server.
bool haveDisplay();
