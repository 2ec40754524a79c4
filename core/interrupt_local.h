// Between the interrupt flag and the platform's way of being interrupted
// (interrupt_posix.cpp: SIGINT and SIGTERM; interrupt_win32.cpp: the console's
// Ctrl-C, Ctrl-Break and close).
#pragma once

// Raises the flag for a signal (SIGINT or SIGTERM); safe in a signal handler.
void deliverInterrupt(int number);
// Routes the platform's interruptions to deliverInterrupt; called once. The
// first one of each run is delivered; the next one ends the process at once.
void installPlatformInterruptHandler();
