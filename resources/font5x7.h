// A 5 x 7 pixel font for the demo maker's overlay: capitals, digits and a few
// signs. Each glyph is seven rows, top first; bit 4 is the leftmost column.
#pragma once

#include <cstdint>

struct Glyph5x7 {
    char ch;
    uint8_t rows[7];
};

// The glyph of ch (letters in either case), or null when the font lacks it.
const Glyph5x7* findGlyph(char ch);
