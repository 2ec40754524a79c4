// The console on POSIX systems.
#include "core/console.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

void attachParentConsole() {}

// F_GETFD fails only on a closed descriptor, so standard error sent to /dev/null still counts as
// present.
bool hasStandardError() { return fcntl(STDERR_FILENO, F_GETFD) != -1; }

const char* programShortName() { return program_invocation_short_name; }

bool useUtf8Arguments(int&, char**&, std::string&) { return true; }

bool isTerminal(FILE* stream) { return isatty(fileno(stream)) == 1; }

int silenceStandardError() {
    // Text still buffered goes to the real standard error before the descriptor changes.
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
    // Nothing was redirected here, so the spare copy is closed and -1 returned.
    if (null < 0 && saved >= 0) {
        close(saved);
        saved = -1;
    }
    return saved;
}

void restoreStandardError(int saved) {
    if (saved < 0) return;
    dup2(saved, STDERR_FILENO);
    close(saved);
}
