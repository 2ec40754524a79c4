// The desktop's message box for the system's one box seam: a GTK message dialog
// on Linux (message_box_posix.cpp), MessageBoxW on Windows (message_box_win32.cpp),
// with the caption, text, buttons and icon asked for. Where no desktop can be
// reached, the text goes to standard error.
#pragma once

// True when the toolkit can show windows (GTK: a reachable display, asked once).
bool isToolkitAvailable();
int toolkitMessageBox(const char* caption, const char* text, unsigned style);
// The same box owned by a toolkit window (a GtkWindow* or an HWND; null: none on
// GTK, the active window on Windows).
int toolkitMessageBoxFor(void* parent, const char* caption, const char* text, unsigned style);
// Makes toolkitMessageBox the system's message box.
void installToolkitMessageBox();
