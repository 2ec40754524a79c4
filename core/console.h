// The program's console where it differs between POSIX and Windows: its short
// name for messages, whether a stream is a terminal, and standard error sent
// nowhere for a while. One implementation per platform (console_posix.cpp,
// console_win32.cpp).
#pragma once

#include <cstdio>

// The name the program was started under, without its folder (and without
// ".exe" on Windows), for the first word of its messages.
const char* programShortName();
// The program's arguments in UTF-8: on Windows, read again from the wide
// command line (main's are in the ANSI code page), and the console's output
// taken as UTF-8; elsewhere as they are. Arguments already converted stay.
void useUtf8Arguments(int& argc, char**& argv);
// Whether the stream is a terminal (a console), where progress may be shown.
bool isTerminal(FILE* stream);
// Standard error goes nowhere until restoreStandardError(saved) with the value
// returned here (-1 when it could not be redirected: restoring it does nothing).
int silenceStandardError();
void restoreStandardError(int saved);
