// Modal dialogs. OvDialog holds the logic side: it routes the view's events to
// three handlers. The view (IOvDialogView) is the toolkit's window with the
// controls of one dialog template; the logic never touches the toolkit, so it can
// be driven by any view, a test's included.
#pragma once

#include "context/context.h"
#include "core/list.h"

enum : int {
    OV_DIALOG_OK = 1,
    OV_DIALOG_CANCEL = 2,
    OV_NOTIFY_CLICKED = 0,
    OV_NOTIFY_CHANGE = 0x300,  // an edit's text changed
};

// The display-settings dialog template and its controls.
enum : int {
    OV_DIALOG_DISPLAY_SETTINGS = 118,
    OV_ID_MODE_COMBO = 1025,
    OV_ID_FULLSCREEN_RADIO = 1026,
    OV_ID_WINDOWED_RADIO = 1027,
    OV_ID_HEIGHT_EDIT = 1028,
    OV_ID_WIDTH_EDIT = 1029,
};

class OvDialog;

// One shown dialog. Setting an edit's text notifies a change, as typing does.
class IOvDialogView {
public:
    virtual ~IOvDialogView() = default;
    // Runs modally until endDialog; returns its result.
    virtual int run(OvDialog* dialog) = 0;
    virtual void endDialog(int result) = 0;
    virtual void addComboItem(int id, const char* text) = 0;
    virtual void setComboSelection(int id, int index) = 0;
    // -1 when nothing is selected.
    virtual int getComboSelection(int id) = 0;
    virtual void setItemText(int id, const char* text) = 0;
    // The text, cut to size - 1 characters.
    virtual void getItemText(int id, char* buffer, int size) = 0;
    virtual void enableItem(int id, bool enabled) = 0;
    virtual void setFocus(int id) = 0;
    virtual void selectAllText(int id) = 0;
    virtual void checkRadio(int id) = 0;
    virtual bool isChecked(int id) = 0;
    // A message box owned by the dialog, captioned "Olvaren".
    virtual int showBox(const char* text, unsigned style) = 0;
};

// Makes the view for a dialog template; null when it cannot be shown (no display).
using OvDialogViewFactory = IOvDialogView* (*)(int resourceId);
// Replaces the factory (null restores the toolkit's). Returns the old one.
OvDialogViewFactory setDialogViewFactory(OvDialogViewFactory factory);

class OvDialog {
public:
    explicit OvDialog(int resourceId_) : resourceId(resourceId_) {}
    virtual ~OvDialog() = default;
    // Once, when the view exists.
    virtual bool onInitDialog() { return true; }
    // The base ends the dialog on OK or Cancel with that id.
    virtual bool onCommand(int control, int notifyCode);
    virtual bool onMessage(int, long, long) { return false; }

    // Runs the dialog modally; the id that ended it, or -1 when it cannot be shown.
    int show();
    IOvDialogView* getView() { return view; }

protected:
    int resourceId;
    IOvDialogView* view = nullptr;  // while shown; owned by show()
};

// Full screen in one of the listed modes, or a window of a typed size.
class OvContextDialog : public OvDialog {
public:
    // The list is the caller's and must outlive the dialog.
    explicit OvContextDialog(const OvList<OvDisplayMode>* modes);
    bool onInitDialog() override;
    bool onCommand(int control, int notifyCode) override;
    // Valid after show() returned OV_DIALOG_OK.
    const OvDisplayMode& getChosenMode() const { return chosen; }

private:
    unsigned readNumber(int id);
    // Reads a window size field; a missing or too small value is answered with
    // its warning, the minimum filled in and selected, and false.
    bool readSize(int id, const char* what, unsigned minimum, unsigned& value);
    OvDisplayMode chosen;
    const OvList<OvDisplayMode>* modes;
};

// The GTK view (the default factory).
IOvDialogView* createToolkitDialogView(int resourceId);
