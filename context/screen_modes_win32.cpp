// The primary screen's modes on Windows: read with EnumDisplaySettingsA, handed
// out small and shallow first.
#include "context/screen_modes.h"

#include <windows.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {
// The modes of the pass that began at index 0. Windows leaves their order to the
// display driver, and Wine lists the deepest first (each depth from its smallest
// size), which would put a 16-bit mode at the front of the mode list: sorted, the
// last one read is the largest, deepest on every system.
std::vector<OvPlatformMode> gModes;

void readAllModes() {
    gModes.clear();
    for (DWORD index = 0;; ++index) {
        DEVMODEA found{};
        found.dmSize = sizeof found;
        if (!EnumDisplaySettingsA(nullptr, index, &found)) break;
        gModes.push_back({static_cast<unsigned>(found.dmPelsWidth), static_cast<unsigned>(found.dmPelsHeight),
                          static_cast<unsigned>(found.dmBitsPerPel)});
    }
    std::stable_sort(gModes.begin(), gModes.end(), [](const OvPlatformMode& a, const OvPlatformMode& b) {
        return std::tie(a.width, a.height, a.bitsPerPixel) < std::tie(b.width, b.height, b.bitsPerPixel);
    });
}
}  // namespace

bool readScreenMode(int index, OvPlatformMode& mode) {
    if (index == 0) readAllModes();
    if (index < 0 || index >= static_cast<int>(gModes.size())) return false;
    mode = gModes[static_cast<size_t>(index)];
    return true;
}
