/*
 * Looks up a fixed table kept in ascending width, then height; an index outside 0 to 5 leaves mode
 * untouched.
 */
#include "context/headless_modes.h"

bool headlessScreenMode(int index, OvPlatformMode& mode) {
    static const OvPlatformMode modes[] = {{640, 480, 32},   {800, 600, 32},   {1024, 768, 32},
                                           {1280, 720, 32}, {1280, 1024, 32}, {1920, 1080, 32}};
    if (index < 0 || index >= static_cast<int>(sizeof modes / sizeof modes[0])) return false;
    mode = modes[index];
    return true;
}
