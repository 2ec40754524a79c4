// The timeline as a picture: over the music's time axis, its loudness and its
// patterns, the background colour as it shows, each effect's life as a bar with
// its notifications as labelled ticks, the captions' windows, and every event
// that would fail in red with its reason. Drawn with cairo, as PNG or SVG.
#pragma once

#include <string>

#include "tools/score/score_check.h"

// Writes the picture of check (made from the module at modulePath) to path: SVG
// when the name ends in ".svg", PNG otherwise. False after one line on standard
// error naming the file.
bool writeTimelinePicture(const ScoreCheck& check, const std::string& modulePath, const std::string& path,
                          int width = 1920);
