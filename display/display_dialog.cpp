/*
 * Lets the user pick a screen mode and fills the caller's settings only on OK; a cancelled dialog
 * and an empty mode list both return false with them untouched.
 */
#include "context/dialog.h"
#include "display/display_create.h"

bool askDisplaySettings(OvDisplaySettings& settings) {
    OvList<OvDisplayMode> modes;
    bool answered = false;
    if (enumerateDisplayModes(modes)) {
        OvContextDialog dialog(&modes);
        if (dialog.show() == OV_DIALOG_OK) {
            settings.copyMode(dialog.getChosenMode());
            settings.depthBits = 16;
            settings.stencilBits = 0;
            settings.reserved = 32;
            answered = true;
        }
    }
    while (OvDisplayMode* mode = modes.getFirst()) delete mode;
    return answered;
}
