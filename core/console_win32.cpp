// The console on Windows.
#include "core/console.h"

#include <windows.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <string>
#include <vector>

#include "core/text_win32.h"

namespace {
// Whether the C run time's stream goes somewhere: a file, a pipe, a console.
// A program started without a console has no handle behind it.
bool reaches(FILE* stream) {
    intptr_t handle = _get_osfhandle(_fileno(stream));
    if (handle == 0 || handle == -1 || handle == -2) return false;
    SetLastError(NO_ERROR);
    return GetFileType(reinterpret_cast<HANDLE>(handle)) != FILE_TYPE_UNKNOWN || GetLastError() == NO_ERROR;
}

// The stream written to the console's screen instead, and made the process's
// standard handle too, which a program this one starts is given.
void toConsole(FILE* stream, DWORD which) {
    FILE* reopened = nullptr;
    if (_wfreopen_s(&reopened, L"CONOUT$", L"w", stream) != 0) return;
    std::setvbuf(stream, nullptr, stream == stderr ? _IONBF : _IOLBF, BUFSIZ);
    SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
}

// An argument for a message: UTF-8, with any lone surrogate as \uXXXX.
std::string spelt(const wchar_t* argument) {
    std::string out;
    std::wstring run;
    for (const wchar_t* p = argument; *p; ++p) {
        bool high = *p >= 0xD800 && *p <= 0xDBFF, low = *p >= 0xDC00 && *p <= 0xDFFF;
        if (high && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            run += *p++;
            run += *p;
        } else if (high || low) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(*p));
            out += narrow(run.c_str()) + escape;
            run.clear();
        } else {
            run += *p;
        }
    }
    return out + narrow(run.c_str());
}
}  // namespace

void attachParentConsole() {
    // A console program has its console, and a program started without one
    // finds none to take: either way this fails, and nothing changes.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!reaches(stdout)) toConsole(stdout, STD_OUTPUT_HANDLE);
    if (!reaches(stderr)) toConsole(stderr, STD_ERROR_HANDLE);
}

bool hasStandardError() { return reaches(stderr); }

const char* programShortName() {
    static std::string name = [] {
        wchar_t buffer[MAX_PATH];
        DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
        std::string path = length && length < MAX_PATH ? narrow(buffer) : std::string("olvaren");
        size_t slash = path.find_last_of("/\\");
        if (slash != std::string::npos) path.erase(0, slash + 1);
        if (path.size() > 4 && _stricmp(path.c_str() + path.size() - 4, ".exe") == 0) path.resize(path.size() - 4);
        return path;
    }();
    return name.c_str();
}

bool useUtf8Arguments(int& argc, char**& argv, std::string& problem) {
    static std::vector<std::string> texts;
    static std::vector<char*> pointers;
    if (!pointers.empty() && argv >= pointers.data() && argv < pointers.data() + pointers.size()) return true;
    SetConsoleOutputCP(CP_UTF8);
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return true;
    std::vector<std::string> converted(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // A file name spelt with a lone surrogate would become another name.
        if (i > 0 && !narrowExactly(wide[i], converted[static_cast<size_t>(i)])) {
            problem = spelt(wide[i]) + ": holds half of a UTF-16 surrogate pair alone, which is not text";
            LocalFree(wide);
            return false;
        }
    }
    converted[0] = narrow(wide[0]);
    LocalFree(wide);
    texts = std::move(converted);
    pointers.clear();
    for (std::string& text : texts) pointers.push_back(&text[0]);
    pointers.push_back(nullptr);
    argc = count;
    argv = pointers.data();
    return true;
}

bool isTerminal(FILE* stream) {
    // _isatty is true for any character device (NUL too); a console has a mode.
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

int silenceStandardError() {
    std::fflush(stderr);
    int saved = _dup(_fileno(stderr));
    int null = _open("NUL", _O_WRONLY | _O_NOINHERIT);
    if (saved >= 0 && null >= 0) _dup2(null, _fileno(stderr));
    if (null >= 0) _close(null);
    if (null < 0 && saved >= 0) {
        _close(saved);
        saved = -1;
    }
    return saved;
}

void restoreStandardError(int saved) {
    if (saved < 0) return;
    _dup2(saved, _fileno(stderr));
    _close(saved);
}
