// The timeline as a picture: over the music's time axis, the entries of its
// order list (each one's place and pattern), its loudness, the background colour
// as it shows, each effect's life as a bar with its notifications as labelled
// ticks, the captions' windows, and every event that would fail in red with its
// reason. Drawn with cairo, as PNG or SVG.
#pragma once

#include <string>
#include <vector>

#include "tools/score/score_check.h"

// An entry of the order list as the song plays it: its second, its place in
// the list and the pattern it plays.
struct TimelineOrder {
    double start;
    int order, pattern;
};
// The entries of the module's order list in the order they play, from the
// beginning to the end (an entry played again appears again); empty when the
// file is no module.
std::vector<TimelineOrder> timelineOrders(const std::string& modulePath);

// Writes the picture of check (made from the module at modulePath) to path: SVG
// when the name ends in ".svg", PNG otherwise. False after one line on standard
// error naming the file.
bool writeTimelinePicture(const ScoreCheck& check, const std::string& modulePath, const std::string& path,
                          int width = 1920);
