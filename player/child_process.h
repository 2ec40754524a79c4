// A program the capture tool runs (ffmpeg): started from an argument vector,
// never through a shell, so no file name is ever read as shell syntax. On
// Windows it inherits its three standard handles and no other handle of the
// capture tool's. It runs in a process group of its own: Ctrl-C at the terminal reaches the capture tool
// only, which decides what becomes of the child. One implementation per
// platform: child_process_posix.cpp (posix_spawn), child_process_win32.cpp
// (CreateProcessW, each argument quoted as the C run time reads it back).
//
// Leaves to its caller: finding the program (findProgram), what the child writes
// to its standard output and error (inherited).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The full path of an executable named program (program.exe on Windows) in one
// of PATH's folders; "" when there is none.
std::string findProgram(const std::string& program);
// How the user gets a missing program, for the line that says it is missing
// ("Debian package ffmpeg").
std::string howToInstall(const std::string& program);
// From here on, a write to a child that no longer reads fails with EPIPE
// rather than ending this process.
void ignoreBrokenPipes();

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A child still running is killed and waited for.
    ~ChildProcess();

    // Starts path with argv (argv[0] included). With feedInput the child's
    // standard input is a pipe that write() fills; without, it reads nothing
    // (the null device).
    // False with errno set when the program could not be started.
    bool start(const std::string& path, const std::vector<std::string>& argv, bool feedInput);
    // Writes all bytes to the child's standard input, waiting while the child
    // does not read; false with errno set when the child no longer reads (EPIPE,
    // after ignoreBrokenPipes). A signal to the capture tool (core/interrupt)
    // before or during the write kills the child at once: false with EINTR.
    bool write(const void* bytes, size_t size);
    // Closes the child's input and waits for it to end. A signal to the capture
    // tool meanwhile kills the child at once, unless it has already ended. True
    // when it ended with status 0.
    bool finish();
    // Kills the child at once, if running, and waits for it.
    void kill();
    bool running() const { return process != kNone; }

private:
    void closeInput();
    // The platform's handles: a process id and a descriptor on POSIX, a process
    // handle and a pipe handle on Windows.
    static constexpr intptr_t kNone = -1;
    intptr_t process = kNone;
    intptr_t input = kNone;  // the write end of the child's standard input
};
