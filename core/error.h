// The error reporter: every failure of the system is written as a record to a
// log file in the temporary folder ("olv" followed by digits, created exclusively,
// mode 0600); reports the user must see also show a modal error box. The log file
// of a run that logged nothing is removed at the end. Main thread only.
#pragma once

#include <string>

class IOvError {
public:
    virtual ~IOvError() = default;
    // Writes the record "Module: <module>" CR LF <text> CR LF (cut at 2047
    // characters) and flushes it; returns the number of records so far.
    virtual int log(const char* module, const char* format, ...) __attribute__((format(printf, 3, 4))) = 0;
    // Logs through log(), then shows the error box captioned "Olvaren"; returns
    // the box's result.
    virtual int report(const char* module, const char* format, ...) __attribute__((format(printf, 3, 4))) = 0;
    // The log file's path, null when none is open.
    virtual const char* getLogPath() const = 0;
    virtual int getCount() const = 0;
    // How many of them were reports, each shown to the user in a box.
    virtual int getReportCount() const = 0;
};

// The reporter singleton, null before createError and after destroyError.
IOvError* getError();
// Creates the reporter and opens its log unless one exists. The log goes to
// $TMPDIR, else /tmp (on Windows, the user's temporary folder); where none
// takes a file, one line on standard error says so and the reporter works
// without a log (its boxes still show). Always true.
bool createError();
// Closes the log, removing it when nothing was logged.
void destroyError();

// Tells the user of a problem the program stops on outside the system's
// modules (a bad command line, a missing data folder): "<program>: <text>" on
// standard error; where that reaches nobody (a Windows program started without
// a console), a report of module <program> instead, logged and shown in the
// error box (the reporter is created first when there is none).
void reportProblem(const char* program, const std::string& text);
