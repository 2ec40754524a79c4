/*
 * Turns a request, or the user's answer in the dialog, into an open display. The modes are
 * enumerated first, so a screen without a usable one fails before the user is asked. Each failure
 * after that deletes the half-made display and returns null.
 */
#include "display/display_create.h"

#include "core/error.h"
#include "display/display_local.h"

namespace {
const char* kModule = "Display";

// Owns a mode list for the length of one opening.
struct ModeList {
    OvList<OvDisplayMode> modes;
    ~ModeList() { modes.destroyAll(); }
};
}  // namespace

IOvDisplay* createDisplay(const OvDisplaySettings* request) {
    OvDisplay* display = new OvDisplay();
    display->close();
    ModeList list;
    if (!enumerateDisplayModes(list.modes)) {
        getError()->report(kModule, "Unable to enumerate any OpenGL-capable resolutions.");
        delete display;
        return nullptr;
    }
    OvDisplaySettings settings;
    if (request) {
        settings = *request;
    } else if (!askDisplaySettings(settings)) {
        delete display;
        return nullptr;
    }
    if (!settings.windowed) {
        // The nearest pixel count wins: with 640 x 480 and 1024 x 768 at the requested depth, 800
        // x 600 gets 640 x 480 (172800 pixels away against 306432).
        const OvDisplayMode* match = matchDisplayMode(list.modes, settings);
        if (!match) {
            getError()->report(kModule,
                               "Unable to map requested resolution (%u by %u, %u bits color) to any available "
                               "OpenGL-capable resolution.",
                               settings.width, settings.height, settings.bitsPerPixel);
            delete display;
            return nullptr;
        }
        settings.copyMode(*match);
    }
    if (!display->open(settings)) {
        delete display;
        return nullptr;
    }
    return display;
}
