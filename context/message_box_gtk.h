// The toolkit's message box for the system's one box seam: a GTK message dialog
// with the caption, text, buttons and icon asked for, when a display can be
// reached; otherwise the text goes to standard error.
#pragma once

// True when GTK could be initialised on a reachable display (asked once).
bool isToolkitAvailable();
int toolkitMessageBox(const char* caption, const char* text, unsigned style);
// The same box owned by a toolkit window (a GtkWindow*).
int toolkitMessageBoxFor(void* parent, const char* caption, const char* text, unsigned style);
// Makes toolkitMessageBox the system's message box.
void installToolkitMessageBox();
