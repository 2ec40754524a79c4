// Images made ready away from the main thread, so that many load at once: a PNG
// file read and decoded with no report and no GL, and a surface shrunk with a
// box filter. Any thread. The textures are made from them on the main thread
// (IOvDisplay::createTexture).
#pragma once

#include "display/display.h"

// The PNG image in the file at path, or null when the file cannot be read, is
// not a PNG image the display takes, or made libpng warn: nothing is reported
// or logged (IOvDisplay::loadSurface reports the same file's faults). The
// surface is the caller's, unnamed.
IOvSurface* decodePngFile(const char* path);

// A new surface of width x height whose every pixel is the mean of the block of
// the source's pixels it stands for, or null unless the source's components are
// bytes and its width and height are whole multiples of width and height. The
// new surface is the caller's.
IOvSurface* shrinkSurface(IOvSurface* source, unsigned width, unsigned height);
