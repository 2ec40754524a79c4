// The desktop on Linux and its peers: X11 or Wayland.
#include "context/desktop.h"

#include <cstdlib>
#include <initializer_list>

void prepareDesktop() {}

bool hasDesktop() {
    // An X server or a Wayland compositor, or a video driver the user chose for
    // SDL (the console's, say), which is then left to say for itself.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}
