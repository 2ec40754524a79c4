// The program's console where it differs between POSIX and Windows: its short
// name for messages, whether a stream is a terminal, and standard error sent
// nowhere for a while. One implementation per platform (console_posix.cpp,
// console_win32.cpp).
#pragma once

#include <cstdio>

#include <string>

// A program built for the desktop and started from a console (on Windows, from
// cmd or PowerShell) takes that console: those of its standard output and
// error that were not redirected write there, and the console's Ctrl-C reaches
// it. Started without one (a double click), it stays without. Nothing to do
// for a console program, or on POSIX. Call first.
void attachParentConsole();
// Whether standard error reaches someone: a console, a file or a pipe. Not so
// for a Windows program started without a console.
bool hasStandardError();
// The name the program was started under, without its folder (and without
// ".exe" on Windows), for the first word of its messages.
const char* programShortName();
// The program's arguments in UTF-8: on Windows, read again from the wide
// command line (main's are in the ANSI code page), and the console's output
// taken as UTF-8; elsewhere as they are. Arguments already converted stay.
// False, with the line that says which argument and why in problem, when an
// argument is not text (on Windows, UTF-16 with half a surrogate pair, which
// no UTF-8 spells): the arguments are left as they were.
bool useUtf8Arguments(int& argc, char**& argv, std::string& problem);
// Whether the stream is a terminal (a console), where progress may be shown.
bool isTerminal(FILE* stream);
// Standard error goes nowhere until restoreStandardError(saved) with the value
// returned here (-1 when it could not be redirected: restoring it does nothing).
int silenceStandardError();
void restoreStandardError(int saved);
