/*
 * Reports runtime errors: each report is formatted, passed to the log and then shown in a message
 * box. createError makes the one shared object, which getError hands out until destroyError resets
 * it; reportProblem makes it on demand, but only when standard error reaches no one. The log is a
 * temporary file kept open between records, and reporting goes on without it when it cannot be
 * opened.
 */
#include "core/error_local.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "core/console.h"
#include "core/file_system.h"
#include "core/holder.h"
#include "core/message_box.h"

namespace {
OvHolder<IOvError> gError;
}  // namespace

IOvError* getError() { return gError.get(); }

bool createError() {
    if (gError) return true;
    OvError* error = new OvError();
    if (!error->openLog()) {
        // Without a log the reports still reach the user through their boxes.
        int reason = errno;
        // The reason is already saved, since building this list may change errno.
        std::string folders;
        for (const std::string& folder : temporaryFolders()) folders += (folders.empty() ? "" : " or ") + folder;
        std::fprintf(stderr, "%s: cannot create an error log in %s (%s); errors are shown but not logged\n",
                     programShortName(), folders.c_str(), std::strerror(reason));
    }
    gError = error;
    return true;
}

void destroyError() { gError.reset(); }

void reportProblem(const char* program, const std::string& text) {
    if (hasStandardError()) {
        bool ended = !text.empty() && text.back() == '\n';
        std::fprintf(stderr, "%s: %s%s", program, text.c_str(), ended ? "" : "\n");
        return;
    }
    createError();
    // The text goes in as an argument, not as the format, so a percent sign in it prints as it
    // stands.
    getError()->report(program, "%s", text.c_str());
}

OvError::~OvError() { closeLog(); }

void OvError::closeLog() {
    if (file) {
        std::fclose(file);
        file = nullptr;
        // A log that took no records is deleted; this test needs the old count, so the reset comes
        // after it.
        if (count == 0 && path.getText()) removeFile(path.getText());
    }
    path.clear();
    count = 0;
}

bool OvError::openLog() {
    closeLog();
    std::string name;
    file = createTemporaryFile("olv", "", name);
    if (file) path = name.c_str();
    return file != nullptr;
}

int OvError::log(const char* module, const char* format, ...) {
    char text[TEXT_SIZE];
    va_list args;
    va_start(args, format);
    formatStringV(text, TEXT_SIZE, format, args);
    va_end(args);
    // The text is cut at TEXT_SIZE - 1 characters; the record around it always
    // ends its line, so the next record starts on a line of its own.
    char record[TEXT_SIZE + 256];
    // The module name is cut at 200 characters: with 8 for the label, 4 for the line ends and 1
    // for the terminator that makes 213, within the 256 spare.
    formatString(record, sizeof record, "Module: %.200s%s%s%s", module, "\r\n", text, "\r\n");
    if (file) {
        std::fwrite(record, 1, std::strlen(record), file);
        std::fflush(file);
    }
    return ++count;
}

int OvError::report(const char* module, const char* format, ...) {
    char text[TEXT_SIZE];
    va_list args;
    va_start(args, format);
    formatStringV(text, TEXT_SIZE, format, args);
    va_end(args);
    // Through the interface, so a replacement log sees every report.
    static_cast<IOvError*>(this)->log(module, "%s", text);
    ++reports;
    char heading[TEXT_SIZE];
    formatString(heading, TEXT_SIZE, "A runtime error has occurred in module %s.", module);
    return showErrorBox(heading, text);
}

int OvError::showErrorBox(const char* heading, const char* text) {
    char body[TEXT_SIZE];
    formatString(body, TEXT_SIZE, "%s%s%s%s", heading, "\r\n", "\r\n", text);
    return showMessageBox("Olvaren", body, OV_BOX_ICONERROR | OV_BOX_OK);
}
