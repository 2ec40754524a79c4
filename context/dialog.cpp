/*
 * Runs modal dialogs without touching a toolkit, and holds the logic of the display-settings
 * dialog. show() gets a view from the factory and hands itself to the view's run(), which calls
 * back into onInitDialog() and onCommand() until endDialog() is called. OvContextDialog fills the
 * controls from the mode list, keeps them consistent as the user acts, and on OK checks the input
 * and stores it in chosen before the base class ends the dialog.
 */
#include "context/dialog.h"

#include "core/message_box.h"
#include "core/string.h"

namespace {
// Null stands for createToolkitDialogView.
OvDialogViewFactory gFactory = nullptr;
}

OvDialogViewFactory setDialogViewFactory(OvDialogViewFactory factory) {
    // The result is never null, so a caller can pass it back later to restore what was there.
    OvDialogViewFactory old = gFactory ? gFactory : createToolkitDialogView;
    gFactory = factory;
    return old;
}

bool OvDialog::onCommand(int control, int) {
    if ((control == OV_DIALOG_OK || control == OV_DIALOG_CANCEL) && view) view->endDialog(control);
    return false;
}

int OvDialog::show() {
    IOvDialogView* made = (gFactory ? gFactory : createToolkitDialogView)(resourceId);
    if (!made) return -1;
    // Set before run(), because the handlers it calls use view, and cleared before the view is
    // deleted so that no stale pointer stays behind.
    view = made;
    int result = view->run(this);
    view = nullptr;
    delete made;
    return result;
}

OvContextDialog::OvContextDialog(const OvList<OvDisplayMode>* modes_)
    : OvDialog(OV_DIALOG_DISPLAY_SETTINGS), modes(modes_) {}

unsigned OvContextDialog::readNumber(int id) {
    char text[2048];
    view->getItemText(id, text, sizeof text);
    return static_cast<unsigned>(parseInteger(text));
}

bool OvContextDialog::readSize(int id, const char* what, unsigned minimum, unsigned& value) {
    char text[2048];
    view->getItemText(id, text, sizeof text);
    if (text[0] == '\0') {
        formatString(text, sizeof text, "You must specify the %s of the window.", what);
        view->showBox(text, OV_BOX_ICONWARNING);
        view->setFocus(id);
        return false;
    }
    // value is written even when it turns out too small; callers use it only after true.
    value = readNumber(id);
    if (value < minimum) {
        formatString(text, sizeof text, "The window %s needs to be at least %u.", what, minimum);
        view->showBox(text, OV_BOX_ICONWARNING);
        formatString(text, sizeof text, "%u", minimum);
        // Setting the text notifies a change. A width of 200 becomes 320, and that change makes
        // onCommand() set the height to 240.
        view->setItemText(id, text);
        view->selectAllText(id);
        view->setFocus(id);
        return false;
    }
    return true;
}

bool OvContextDialog::onInitDialog() {
    char text[2048];
    // Entries are added in list order, because OK finds the mode by walking the same list to the
    // selected index.
    for (OvDisplayMode* mode = modes->getFirst(); mode; mode = mode->getNext()) {
        formatString(text, sizeof text, "%u by %u, %u bits color", mode->width, mode->height, mode->bitsPerPixel);
        view->addComboItem(OV_ID_MODE_COMBO, text);
    }
    view->setComboSelection(OV_ID_MODE_COMBO, 0);
    formatString(text, sizeof text, "%u", 640u);
    // The width goes first: its change notification computes a height of its own (640 gives 480),
    // which would overwrite a height set earlier.
    view->setItemText(OV_ID_WIDTH_EDIT, text);
    formatString(text, sizeof text, "%u", 480u);
    view->setItemText(OV_ID_HEIGHT_EDIT, text);
    view->checkRadio(OV_ID_FULLSCREEN_RADIO);
    // Called directly because checking the radio from code need not notify; the GTK view
    // suppresses it. This call enables the mode list and disables the edits.
    onCommand(OV_ID_FULLSCREEN_RADIO, OV_NOTIFY_CLICKED);
    return OvDialog::onInitDialog();
}

bool OvContextDialog::onCommand(int control, int notifyCode) {
    char text[2048];
    switch (control) {
    case OV_ID_FULLSCREEN_RADIO:
        view->enableItem(OV_ID_MODE_COMBO, true);
        view->enableItem(OV_ID_WIDTH_EDIT, false);
        view->enableItem(OV_ID_HEIGHT_EDIT, false);
        view->setFocus(OV_ID_MODE_COMBO);
        break;
    case OV_ID_WINDOWED_RADIO:
        view->enableItem(OV_ID_MODE_COMBO, false);
        view->enableItem(OV_ID_WIDTH_EDIT, true);
        view->enableItem(OV_ID_HEIGHT_EDIT, true);
        view->selectAllText(OV_ID_WIDTH_EDIT);
        view->setFocus(OV_ID_WIDTH_EDIT);
        break;
    case OV_ID_WIDTH_EDIT:
        if (notifyCode == OV_NOTIFY_CHANGE) {
            view->getItemText(OV_ID_WIDTH_EDIT, text, sizeof text);
            unsigned width = static_cast<unsigned>(parseInteger(text));
            // Below 320 the height is left alone, so typing 8, 80, 800 changes it only at 800, to
            // 600. The fraction is dropped: 1366 gives 1024. The height edit has no case here, so
            // nothing feeds back into the width.
            if (text[0] != '\0' && width >= 320) {
                formatString(text, sizeof text, "%u", static_cast<unsigned>(width * 0.75));
                view->setItemText(OV_ID_HEIGHT_EDIT, text);
            }
        }
        break;
    case OV_DIALOG_OK:
        if (view->isChecked(OV_ID_WINDOWED_RADIO)) {
            unsigned width = 0, height = 0;
            // Returning true here skips the base class, so the dialog stays open for a correction.
            if (!readSize(OV_ID_WIDTH_EDIT, "width", 320, width)) return true;
            if (!readSize(OV_ID_HEIGHT_EDIT, "height", 240, height)) return true;
            chosen.width = width;
            chosen.height = height;
            chosen.bitsPerPixel = 16;
            chosen.windowed = true;
        } else {
            int index = view->getComboSelection(OV_ID_MODE_COMBO);
            const OvDisplayMode* mode = modes->getFirst();
            for (int i = 0; mode && i < index; ++i) mode = mode->getNext();
            // The index needs its own test: with -1 the loop does not run and mode would be the
            // first entry. An empty list leaves mode null.
            if (index < 0 || !mode) {
                view->showBox("Invalid error.", OV_BOX_ICONERROR);
                return true;
            }
            chosen.copyMode(*mode);
            chosen.windowed = false;
        }
        break;
    default:
        break;
    }
    return OvDialog::onCommand(control, notifyCode);
}
