// A program the capture tool runs (ffmpeg): started from an argument vector with
// posix_spawn, never through a shell, so no file name is ever read as shell
// syntax. It runs in a process group of its own: Ctrl-C at the terminal reaches
// the capture tool only, which decides what becomes of the child.
//
// Leaves to its caller: finding the program (findProgram), what the child writes
// to its standard output and error (inherited).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

// The full path of an executable named program in one of $PATH's folders; ""
// when there is none.
std::string findProgram(const std::string& program);

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A child still running is killed and waited for.
    ~ChildProcess();

    // Starts path with argv (argv[0] included). With feedInput the child's
    // standard input is a pipe that write() fills; without, it reads /dev/null.
    // False with errno set when the program could not be started.
    bool start(const std::string& path, const std::vector<std::string>& argv, bool feedInput);
    // Writes all bytes to the child's standard input; false with errno set when
    // the child no longer reads (EPIPE: SIGPIPE must be ignored by the caller).
    bool write(const void* bytes, size_t size);
    // Closes the child's input and waits for it to end. A signal to the capture
    // tool (core/interrupt) meanwhile kills the child at once. True when it ended
    // with status 0.
    bool finish();
    // Kills the child at once, if running, and waits for it.
    void kill();
    bool running() const { return pid > 0; }

private:
    void closeInput();
    pid_t pid = -1;
    int input = -1;  // the write end of the child's standard input, or -1
};
