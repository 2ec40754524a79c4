/*
 * Turns the command line's display choice into settings before any window opens. A window takes
 * the given size unchecked, while a full-screen size, given or read from the desktop, must match a
 * mode the screen lists. On a refusal settings stay as they were and error holds the reason.
 */
#include "player/screen.h"

#include <algorithm>
#include <vector>

#include "context/platform.h"
#include "display/display_create.h"

namespace {
struct Modes {
    OvList<OvDisplayMode> list;
    // The loop ends only because deleting a mode unlinks it from the list.
    ~Modes() {
        while (OvDisplayMode* mode = list.getFirst()) delete mode;
    }
};

std::string sizeText(unsigned width, unsigned height) { return std::to_string(width) + "x" + std::to_string(height); }
}  // namespace

bool choosePlayerScreen(const OvPlayerOptions& options, OvDisplaySettings& settings, std::string& error) {
    if (options.display == OvPlayerOptions::WINDOW) {
        settings = windowedSettings(options.width, options.height);
        return true;
    }
    Modes modes;
    if (!enumerateDisplayModes(modes.list)) {
        error = "--fullscreen: the screen offers no full-screen mode";
        return false;
    }
    unsigned width = options.width, height = options.height;
    // Width 0 stands for no size given, so the desktop's is used.
    if (width == 0) {
        OvPlatformMode desktop;
        if (!getPlatform()->getDesktopMode(desktop)) {
            error = "--fullscreen: the desktop's mode cannot be read";
            return false;
        }
        width = desktop.width;
        height = desktop.height;
    }
    const OvDisplayMode* found = nullptr;
    std::vector<std::string> sizes;
    for (OvDisplayMode* m = modes.list.getFirst(); m; m = m->getNext()) {
        std::string size = sizeText(m->width, m->height);
        // Modes of one size can differ in depth, so each size is named once in the error.
        if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
        // The deepest colour of that size.
        if (m->width == width && m->height == height && (!found || m->bitsPerPixel > found->bitsPerPixel)) found = m;
    }
    if (!found) {
        std::string offered;
        for (const std::string& size : sizes) offered += (offered.empty() ? "" : ", ") + size;
        error = "--fullscreen " + sizeText(width, height) + ": the screen does not offer that size; it offers " + offered;
        return false;
    }
    // Copied out here, since found points into modes, which frees its entries on return.
    settings = windowedSettings(found->width, found->height);
    settings.bitsPerPixel = found->bitsPerPixel;
    settings.windowed = false;
    return true;
}
