// Ctrl-C and SIGTERM. The handler only raises a flag; whoever is waiting looks
// at it: the message loop turns it into a close request, the toolkit's dialog and
// boxes end as if cancelled, so the program unwinds and restores the screen
// rather than dying with a changed mode. A second signal, of either kind, ends
// the process at once.
#pragma once

// Installs the handler for SIGINT and SIGTERM (once; later calls do nothing).
void installInterruptHandler();
// True once a signal arrived since the handler was installed.
bool isInterrupted();
// True once for each signal: the message loop asks this each pass.
bool takeInterrupt();
// The first signal that arrived (SIGINT or SIGTERM); 0 when none did or the flag
// was raised by raiseInterrupt.
int interruptSignal();
// Raises the flag as a signal would (tests, and the dialog's own shortcut).
void raiseInterrupt();
