// The primary screen's modes on Linux and its peers, as SDL lists them.
#include "context/screen_modes.h"

#include <SDL.h>

bool readScreenMode(int index, OvPlatformMode& mode) {
    int count = SDL_GetNumDisplayModes(0);
    if (index < 0 || index >= count) return false;
    // SDL lists the largest and deepest first (by width, then height, then
    // bits): read its list from the end.
    SDL_DisplayMode found;
    if (SDL_GetDisplayMode(0, count - 1 - index, &found) != 0) return false;
    // A 24-bit desktop's modes have four bytes a pixel: 32 bits, as Windows says.
    mode = {static_cast<unsigned>(found.w), static_cast<unsigned>(found.h), SDL_BYTESPERPIXEL(found.format) * 8u};
    return true;
}
