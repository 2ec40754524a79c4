// Writes 8- or 16-bit PNG images with libpng: the generator's art, the capture's
// frames, the tests' fixtures and review frames.
#pragma once

#include <string>

struct PngImage {
    unsigned width = 0, height = 0;
    int colorType = 6;  // PNG_COLOR_TYPE_RGB_ALPHA
    int bitDepth = 8;
    const unsigned char* rows = nullptr;  // tightly packed
    bool bottomUp = false;                // rows given bottom first (as GL reads them)
    int compression = 6;
    bool upFilterOnly = false;  // each row stored as its difference from the row above (fast),
                                // rather than with the best of the five filters libpng tries
    const unsigned char* palette = nullptr;  // RGB triples for palette images
    int paletteSize = 0;
};

// False when the file cannot be written.
bool writePngFile(const std::string& path, const PngImage& image);
