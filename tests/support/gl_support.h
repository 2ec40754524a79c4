// A real display in a headless Mesa context (EGL surfaceless, a framebuffer object
// as the back buffer), with the error reporter, storage and server around it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "display/display.h"
#include "tests/support/test_support.h"

class HeadlessDisplayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens a windowed display of that size (the fixture opens 640 x 480).
    IOvDisplay* openDisplay(unsigned width, unsigned height);
    void closeDisplay();
    // The back buffer's pixel at (x, y), y counted from the bottom.
    std::array<unsigned char, 4> pixel(int x, int y);
    // Writes the back buffer to a PNG file (for looking at).
    void saveFrame(const std::string& path);

    ErrorCapture errors;
    TempDir dir;
    IOvDisplay* display = nullptr;
    unsigned width = 0, height = 0;
};

// Writes an image with libpng: rows top first, any colour type and depth.
bool writePng(const std::string& path, unsigned width, unsigned height, int colorType, int bitDepth,
              const unsigned char* rows, const unsigned char* palette = nullptr, int paletteSize = 0);
