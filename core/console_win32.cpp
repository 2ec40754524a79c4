// The console on Windows.
#include "core/console.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <string>

#include "core/text_win32.h"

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
