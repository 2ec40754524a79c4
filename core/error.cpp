#include "core/error_local.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include "core/holder.h"
#include "core/message_box.h"

namespace {
OvHolder<IOvError> gError;

// A new file created exclusively with mode 0600 in folder, named "olv"
// followed by digits. Returns the open stream and fills path; null with errno set.
FILE* createUniqueLogIn(const char* folder, OvString& path) {
    // Successive logs of one process get different names.
    static unsigned serial = 0;
    unsigned seed = static_cast<unsigned>(getpid()) * 2654435761u ^ static_cast<unsigned>(std::time(nullptr)) ^
                    (++serial * 40503u);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        seed = seed * 1103515245u + 12345u;
        char name[4096];
        if (formatString(name, sizeof name, "%s/olv%u", folder, seed % 100000000u) < 0) {
            errno = ENAMETOOLONG;
            return nullptr;
        }
        int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return nullptr;
        }
        FILE* file = fdopen(fd, "wb");
        if (!file) {
            close(fd);
            unlink(name);
            return nullptr;
        }
        path = name;
        return file;
    }
    errno = EEXIST;
    return nullptr;
}

// In $TMPDIR, or in /tmp when that is unset or unusable (missing, not writable).
FILE* createUniqueLog(OvString& path) {
    const char* folder = std::getenv("TMPDIR");
    if (folder && *folder && std::strcmp(folder, "/tmp") != 0) {
        if (FILE* file = createUniqueLogIn(folder, path)) return file;
    }
    return createUniqueLogIn("/tmp", path);
}
}  // namespace

IOvError* getError() { return gError.get(); }

bool createError() {
    if (gError) return true;
    OvError* error = new OvError();
    if (!error->openLog()) {
        // Without a log the reports still reach the user through their boxes.
        const char* folder = std::getenv("TMPDIR");
        std::fprintf(stderr, "%s: cannot create an error log in %s%s/tmp (%s); errors are shown but not logged\n",
                     program_invocation_short_name, folder && *folder ? folder : "", folder && *folder ? " or " : "",
                     std::strerror(errno));
    }
    gError = error;
    return true;
}

void destroyError() { gError.reset(); }

OvError::~OvError() { closeLog(); }

void OvError::closeLog() {
    if (file) {
        std::fclose(file);
        file = nullptr;
        if (count == 0 && path.getText()) std::remove(path.getText());
    }
    path.clear();
    count = 0;
}

bool OvError::openLog() {
    closeLog();
    file = createUniqueLog(path);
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
