// ChildProcess on Windows: a program started with CreateProcessW, its command
// line built from the argument vector so that the child's C run time reads back
// exactly those arguments, fed through a pipe, written to and waited for with an
// eye on Ctrl-C.
#include "player/child_process.h"

#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "core/file_system.h"
#include "core/interrupt.h"
#include "core/text_win32.h"

namespace {
bool isFile(const std::string& path) {
    DWORD attributes = GetFileAttributesW(widen(path.c_str()).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// One argument as CommandLineToArgvW and the C run time split it again: in
// quotes when it holds a space, a tab or a quote or is empty; a quote and the
// backslashes before it, and the backslashes before the closing quote, escaped.
std::wstring quoted(const std::string& argument) {
    std::wstring text = widen(argument.c_str());
    if (!text.empty() && text.find_first_of(L" \t\n\v\"") == std::wstring::npos) return text;
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : text) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') out.append(backslashes * 2 + 1, L'\\');
        else out.append(backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    out += L'"';
    return out;
}

HANDLE inheritable(HANDLE handle) {
    HANDLE copy = nullptr;
    if (!handle || handle == INVALID_HANDLE_VALUE) return nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
        return nullptr;
    }
    return copy;
}

void closeHandle(HANDLE& handle) {
    if (handle && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    handle = nullptr;
}

int errnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_BAD_EXE_FORMAT: return ENOEXEC;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return EPIPE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
    }
}

// A write to the child's pipe waits for as long as the child does not read, and
// an anonymous pipe has no wait that can be interrupted. While one is under way,
// a thread of its own looks at the interrupt flag: on a signal it ends the child,
// which breaks the pipe and fails the write, and cancels the write should it
// still wait.
struct WriteWatch {
    HANDLE process;   // the child
    HANDLE writer;    // the thread in the write
    HANDLE finished;  // set when the write has ended, either way
};

DWORD WINAPI watchWrite(void* parameter) {
    const WriteWatch* watch = static_cast<const WriteWatch*>(parameter);
    while (WaitForSingleObject(watch->finished, 20) == WAIT_TIMEOUT) {
        if (!isInterrupted()) continue;
        TerminateProcess(watch->process, 1);
        CancelSynchronousIo(watch->writer);
        break;
    }
    return 0;
}
}  // namespace

std::string findProgram(const std::string& program) {
    std::string folders = narrow(environmentVariable(L"PATH").c_str());
    bool hasExtension = program.find('.') != std::string::npos;
    size_t begin = 0;
    for (;;) {
        size_t end = folders.find(';', begin);
        std::string folder = folders.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"') folder = folder.substr(1, folder.size() - 2);
        if (!folder.empty()) {
            std::string candidate = portablePath(folder) + "/" + program;
            if (isFile(candidate + ".exe")) return candidate + ".exe";
            if (hasExtension && isFile(candidate)) return candidate;
        }
        if (end == std::string::npos) return "";
        begin = end + 1;
    }
}

std::string howToInstall(const std::string& program) { return program + ".exe in a folder of the PATH"; }

// Writing to a pipe whose reader has gone fails with ERROR_NO_DATA by itself.
void ignoreBrokenPipes() {}

ChildProcess::~ChildProcess() { kill(); }

bool ChildProcess::start(const std::string& path, const std::vector<std::string>& argv, bool feedInput) {
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (feedInput) {
        if (!CreatePipe(&readEnd, &writeEnd, &inherit, 1 << 20)) {
            errno = errnoOf(GetLastError());
            return false;
        }
        // Only the child's end goes to the child.
        SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
    } else {
        readEnd = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                              nullptr);
        if (readEnd == INVALID_HANDLE_VALUE) readEnd = nullptr;
    }
    HANDLE output = inheritable(GetStdHandle(STD_OUTPUT_HANDLE));
    HANDLE error = inheritable(GetStdHandle(STD_ERROR_HANDLE));

    std::wstring commandLine;
    for (const std::string& argument : argv) commandLine += (commandLine.empty() ? L"" : L" ") + quoted(argument);
    // The child inherits these three and nothing else of this program's, which
    // may hold inheritable handles of its own (its standard handles, files the
    // C run time opened). A console's pseudo handle (Windows 7: the low two
    // bits set) is no kernel handle and cannot be listed; the child reaches
    // the console without it.
    HANDLE inherited[3];
    DWORD count = 0;
    for (HANDLE handle : {readEnd, output, error}) {
        if (handle && (reinterpret_cast<uintptr_t>(handle) & 3) != 3) inherited[count++] = handle;
    }
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> storage(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    bool listed = size > 0 && InitializeProcThreadAttributeList(attributes, 1, 0, &size);
    bool ready = listed && (count == 0 || UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                                                    inherited, count * sizeof(HANDLE), nullptr, nullptr));
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = readEnd;
    startup.StartupInfo.hStdOutput = output;
    startup.StartupInfo.hStdError = error;
    startup.lpAttributeList = attributes;
    PROCESS_INFORMATION info{};
    // A process group of its own: the console's Ctrl-C reaches this program only.
    BOOL started = ready && CreateProcessW(widen(path.c_str()).c_str(), &commandLine[0], nullptr, nullptr, count > 0,
                                           CREATE_NEW_PROCESS_GROUP | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                                           &startup.StartupInfo, &info);
    DWORD failure = GetLastError();
    if (listed) DeleteProcThreadAttributeList(attributes);
    closeHandle(readEnd);
    closeHandle(output);
    closeHandle(error);
    if (!started) {
        closeHandle(writeEnd);
        errno = errnoOf(failure);
        return false;
    }
    CloseHandle(info.hThread);
    process = reinterpret_cast<intptr_t>(info.hProcess);
    input = feedInput ? reinterpret_cast<intptr_t>(writeEnd) : kNone;
    return true;
}

bool ChildProcess::write(const void* bytes, size_t size) {
    if (input == kNone) {
        errno = EPIPE;
        return false;
    }
    if (isInterrupted()) {
        kill();
        errno = EINTR;
        return false;
    }
    WriteWatch watch{reinterpret_cast<HANDLE>(process), nullptr, CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HANDLE watcher = nullptr;
    if (watch.finished && DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &watch.writer, 0,
                                          FALSE, DUPLICATE_SAME_ACCESS)) {
        watcher = CreateThread(nullptr, 0, watchWrite, &watch, 0, nullptr);
    }
    int error = watcher ? 0 : errnoOf(GetLastError());
    const char* p = static_cast<const char*>(bytes);
    while (watcher && size > 0) {
        DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(reinterpret_cast<HANDLE>(input), p, chunk, &written, nullptr)) {
            error = errnoOf(GetLastError());
            break;
        }
        p += written;
        size -= written;
    }
    if (watcher) {
        SetEvent(watch.finished);
        WaitForSingleObject(watcher, INFINITE);
        CloseHandle(watcher);
    }
    closeHandle(watch.writer);
    closeHandle(watch.finished);
    if (isInterrupted()) {
        kill();
        errno = EINTR;
        return false;
    }
    if (error != 0) {
        errno = error;
        return false;
    }
    return true;
}

void ChildProcess::closeInput() {
    if (input != kNone) CloseHandle(reinterpret_cast<HANDLE>(input));
    input = kNone;
}

bool ChildProcess::finish() {
    closeInput();
    if (process == kNone) return false;
    HANDLE handle = reinterpret_cast<HANDLE>(process);
    for (;;) {
        // Looked at before the wait: a child found ended has done its work, even
        // when a signal came meanwhile.
        bool interrupted = isInterrupted();
        DWORD waited = WaitForSingleObject(handle, 20);
        if (waited == WAIT_OBJECT_0) {
            DWORD status = 1;
            bool ok = GetExitCodeProcess(handle, &status) && status == 0;
            CloseHandle(handle);
            process = kNone;
            return ok;
        }
        if (waited != WAIT_TIMEOUT) {
            CloseHandle(handle);
            process = kNone;
            return false;
        }
        if (interrupted) {
            kill();
            return false;
        }
    }
}

void ChildProcess::kill() {
    // Gone before its input closes: a child that saw the end of its input
    // first would take the frame cut short for an error and say so.
    if (process == kNone) {
        closeInput();
        return;
    }
    HANDLE handle = reinterpret_cast<HANDLE>(process);
    TerminateProcess(handle, 1);
    WaitForSingleObject(handle, INFINITE);
    closeInput();
    CloseHandle(handle);
    process = kNone;
}
