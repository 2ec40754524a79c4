// Text in the kit's 5 x 7 font, as the overlay and the loading picture draw it.
#pragma once

#include <string>

// Draws line with its top left at (x, y), each lit pixel of a glyph a square
// of side pixel, in the current colour and material; y grows downwards (an
// overlay's projection). Letters are drawn as capitals.
void ovDrawText5x7(float x, float y, const std::string& line, float pixel);
// The width ovDrawText5x7 gives line at that pixel size.
inline float ovText5x7Width(const std::string& line, float pixel) {
    return line.empty() ? 0 : (6 * line.size() - 1) * pixel;
}
