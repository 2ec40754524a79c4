// The primary screen's modes on Windows: EnumDisplaySettingsA itself, in its order.
#include "context/screen_modes.h"

#include <windows.h>

bool readScreenMode(int index, OvPlatformMode& mode) {
    if (index < 0) return false;
    DEVMODEA found{};
    found.dmSize = sizeof found;
    if (!EnumDisplaySettingsA(nullptr, static_cast<DWORD>(index), &found)) return false;
    mode = {static_cast<unsigned>(found.dmPelsWidth), static_cast<unsigned>(found.dmPelsHeight),
            static_cast<unsigned>(found.dmBitsPerPel)};
    return true;
}
