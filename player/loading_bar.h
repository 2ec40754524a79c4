// The picture a demo shows while its data loads, from the first frame after the
// start: its title and a bar that grows with the bytes loaded, in the demo's
// loading colours, drawn in GL on the window and shown at once.
#pragma once

#include <chrono>
#include <string>

class OvLoadingBar {
public:
    OvLoadingBar(std::string title, const float background[3], const float colour[3], unsigned long long total);
    // Draws the bar at done bytes of the total and shows the frame: the first
    // time, then when done has changed, at most four times a second at full
    // HD and less often on larger pictures (once a second at 4K).
    void show(unsigned long long done);
    // Frames shown so far.
    int frames() const { return shown; }

private:
    std::string title;
    float background[3], colour[3];
    unsigned long long total;
    int shown = 0;
    unsigned long long drawn = 0;  // the bytes the last frame showed
    std::chrono::steady_clock::time_point last;
};
