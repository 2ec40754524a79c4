// The data generator's parts: each writes its files into the data folder and
// counts what it wrote.
#pragma once

#include <string>

struct Report {
    int images = 0, scenes = 0, modules = 0, failures = 0;
    void image(bool ok) { ok ? ++images : ++failures; }
    void scene(bool ok) { ok ? ++scenes : ++failures; }
    void module(bool ok) { ok ? ++modules : ++failures; }
};

// blob0..12, member0..6, face0..6, greets0..9, symbol0..7 (PNG).
void writeImages(const std::string& dir, Report& report);
// cubes, pommes, members, olives, font (3DS).
void writeScenes(const std::string& dir, Report& report);
// music.xm.
void writeMusic(const std::string& dir, Report& report);
