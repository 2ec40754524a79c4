// ChildProcess on POSIX systems: a program started with posix_spawn from an
// argument vector, fed through a pipe, written to and waited for with an eye on
// Ctrl-C.
#include "player/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "core/interrupt.h"

extern char** environ;

std::string findProgram(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t begin = 0;
    for (;;) {
        size_t end = folders.find(':', begin);
        std::string folder = folders.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (end == std::string::npos) return "";
        begin = end + 1;
    }
}

std::string howToInstall(const std::string& program) { return "Debian package " + program; }

void ignoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

ChildProcess::~ChildProcess() { kill(); }

bool ChildProcess::start(const std::string& path, const std::vector<std::string>& argv, bool feedInput) {
    int pipeEnds[2] = {-1, -1};
    if (feedInput && pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    // Our end only: a write to a full pipe returns at once, so that write() can
    // look at the interrupt flag while the child does not read.
    if (feedInput && fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK) != 0) {
        int error = errno;
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        errno = error;
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (feedInput) {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group; the signals this process ignores or catches start
    // at their defaults there.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t child = -1;
    int error = posix_spawn(&child, path.c_str(), &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (feedInput) close(pipeEnds[0]);
    if (error != 0) {
        if (feedInput) close(pipeEnds[1]);
        errno = error;
        return false;
    }
    process = child;
    input = feedInput ? pipeEnds[1] : kNone;
    return true;
}

bool ChildProcess::write(const void* bytes, size_t size) {
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
        if (input == kNone) {
            errno = EPIPE;
            return false;
        }
        if (isInterrupted()) {
            kill();
            errno = EINTR;
            return false;
        }
        ssize_t n = ::write(static_cast<int>(input), p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
            // The pipe is full until the child reads. The wait is short: a signal
            // that comes just before it does not interrupt it.
            pollfd writable{static_cast<int>(input), POLLOUT, 0};
            poll(&writable, 1, 100);
            continue;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void ChildProcess::closeInput() {
    if (input != kNone) close(static_cast<int>(input));
    input = kNone;
}

bool ChildProcess::finish() {
    closeInput();
    if (process == kNone) return false;
    pid_t pid = static_cast<pid_t>(process);
    for (;;) {
        // Looked at before the wait: a child found ended has done its work, even
        // when a signal came meanwhile.
        bool interrupted = isInterrupted();
        int status = 0;
        pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            process = kNone;
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (ended < 0 && errno != EINTR) {
            process = kNone;
            return false;
        }
        if (interrupted) {
            kill();
            return false;
        }
        usleep(20000);
    }
}

void ChildProcess::kill() {
    // Gone before its input closes: a child that saw the end of its input
    // first would take the frame cut short for an error and say so.
    if (process == kNone) {
        closeInput();
        return;
    }
    pid_t pid = static_cast<pid_t>(process);
    ::kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    closeInput();
    process = kNone;
}
