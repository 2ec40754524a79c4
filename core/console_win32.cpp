// The console on Windows.
#include "core/console.h"

#include <windows.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <string>
#include <vector>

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

void useUtf8Arguments(int& argc, char**& argv) {
    static std::vector<std::string> texts;
    static std::vector<char*> pointers;
    if (!pointers.empty() && argv >= pointers.data() && argv < pointers.data() + pointers.size()) return;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return;
    texts.clear();
    for (int i = 0; i < count; ++i) texts.push_back(narrow(wide[i]));
    LocalFree(wide);
    pointers.clear();
    for (std::string& text : texts) pointers.push_back(&text[0]);
    pointers.push_back(nullptr);
    argc = count;
    argv = pointers.data();
    SetConsoleOutputCP(CP_UTF8);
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
