// The screen's full-screen modes: the list enumerated from the platform, and the
// item a full-screen request is matched to.
#include "display/display_modes.h"

#include <cstdint>

#include "context/platform.h"

namespace {
bool contains(const OvList<OvDisplayMode>& modes, unsigned width, unsigned height, unsigned bits) {
    for (OvDisplayMode* m = modes.getFirst(); m; m = m->getNext()) {
        if (m->width == width && m->height == height && m->bitsPerPixel == bits) return true;
    }
    return false;
}

const OvDisplayMode* nearest(const OvList<OvDisplayMode>& modes, const OvDisplayMode& request, bool sameBits) {
    const OvDisplayMode* best = nullptr;
    uint32_t bestDifference = 0;
    uint32_t wanted = request.width * request.height;
    for (OvDisplayMode* m = modes.getFirst(); m; m = m->getNext()) {
        if (sameBits && m->bitsPerPixel != request.bitsPerPixel) continue;
        uint32_t pixels = m->width * m->height;
        uint32_t difference = pixels > wanted ? pixels - wanted : wanted - pixels;
        if (!best || difference < bestDifference) {
            best = m;
            bestDifference = difference;
        }
    }
    return best;
}
}  // namespace

bool enumerateDisplayModes(OvList<OvDisplayMode>& modes) {
    modes.destroyAll();
    IOvPlatform* platform = getPlatform();
    OvPlatformMode found;
    for (int index = 0; platform->getScreenMode(index, found); ++index) {
        if (found.bitsPerPixel != 16 && found.bitsPerPixel != 32) continue;
        if (found.width < 320 || found.height < 240) continue;
        if (contains(modes, found.width, found.height, found.bitsPerPixel)) continue;
        OvDisplayMode* mode = new OvDisplayMode();
        mode->width = found.width;
        mode->height = found.height;
        mode->bitsPerPixel = found.bitsPerPixel;
        mode->windowed = false;
        // Added at the front: the platform lists small and shallow first, so the
        // list starts with the largest, deepest mode, the dialog's default.
        modes.insertFirst(mode);
    }
    return modes.getCount() != 0;
}

const OvDisplayMode* matchDisplayMode(const OvList<OvDisplayMode>& modes, const OvDisplayMode& request) {
    const OvDisplayMode* best = nearest(modes, request, true);
    return best ? best : nearest(modes, request, false);
}
