// The one seam through which the system shows a modal message box: error boxes,
// the settings dialog's warnings and the yes/no question of the context. The
// default writes the text to standard error and answers with the box's default
// button; the window layer installs the real toolkit box, and tests and the
// capture tool install their own.
#pragma once

// Buttons and icons, combined with |.
enum : unsigned {
    OV_BOX_OK = 0x00,
    OV_BOX_YESNO = 0x04,
    OV_BOX_ICONERROR = 0x10,
    OV_BOX_ICONQUESTION = 0x20,
    OV_BOX_ICONWARNING = 0x30,
    OV_BOX_ICONINFORMATION = 0x40,
    OV_BOX_BUTTONS_MASK = 0x0F,
    OV_BOX_ICON_MASK = 0xF0,
};

// What a box returns.
enum : int {
    OV_BOX_RESULT_OK = 1,
    OV_BOX_RESULT_YES = 6,
    OV_BOX_RESULT_NO = 7,
};

// caption, text (lines may end in CR LF), style; returns the button chosen.
using OvMessageBoxFunction = int (*)(const char* caption, const char* text, unsigned style);

// Replaces the box; null restores the standard-error default. Returns the old one.
OvMessageBoxFunction setMessageBox(OvMessageBoxFunction box);
int showMessageBox(const char* caption, const char* text, unsigned style);
// The standard-error box: prints caption and text, returns OK or Yes.
int standardErrorBox(const char* caption, const char* text, unsigned style);
// For runs nobody watches (capture, benchmarks): questions are answered yes
// without asking; other boxes go to standard error.
int unattendedBox(const char* caption, const char* text, unsigned style);
