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
bool pumpUntil(const std::function<bool()>& done, double seconds = 60.0);
// Runs work on this thread (a modal dialog, say) while another thread waits up to
// kStateDeadline for the window titled title, activates it and then runs the shell command
// keys. What work returned.
bool whileDriving(const std::string& title, const std::string& keys, const std::function<bool()>& work);
// True when the tests run on an X server.
bool haveDisplay();
