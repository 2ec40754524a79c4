// The file system on Windows: the wide (UTF-16) calls, paths handed in and out
// as UTF-8 with '/'.
#include "core/file_system.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>

#include "core/text_win32.h"

namespace {
std::string fromWide(const wchar_t* text) { return portablePath(narrow(text)); }

bool isSeparator(char c) { return c == '/' || c == '\\'; }
bool hasDrive(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// errno for the last Win32 error of the calls that set none.
int errnoOfLastError() {
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return ENOENT;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_DIRECTORY: return ENOTDIR;
    default: return EIO;
    }
}
}  // namespace

std::string currentFolder() {
    DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0) {
        errno = errnoOfLastError();
        return "";
    }
    std::wstring buffer(size, L'\0');
    DWORD length = GetCurrentDirectoryW(size, &buffer[0]);
    if (length == 0 || length >= size) {
        errno = length ? ERANGE : errnoOfLastError();
        return "";
    }
    buffer.resize(length);
    return fromWide(buffer.c_str());
}

bool changeFolder(const std::string& path) {
    if (SetCurrentDirectoryW(widen(path.c_str()).c_str())) return true;
    errno = errnoOfLastError();
    return false;
}

std::string programFolder() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, &buffer[0], static_cast<DWORD>(buffer.size()));
        if (length == 0) return "";
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    std::string path = fromWide(buffer.c_str());
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return path.substr(0, slash < pathRootLength(path) ? pathRootLength(path) : slash);
}

std::string portablePath(const std::string& path) {
    std::string out = path;
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

bool isAbsolutePath(const std::string& path) {
    return (!path.empty() && isSeparator(path[0])) || (hasDrive(path) && path.size() > 2 && isSeparator(path[2]));
}

size_t pathRootLength(const std::string& path) {
    if (hasDrive(path)) return path.size() > 2 && isSeparator(path[2]) ? 3 : 2;
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        // //server/share/
        size_t server = path.find_first_of("/\\", 2);
        if (server == std::string::npos) return path.size();
        size_t share = path.find_first_of("/\\", server + 1);
        return share == std::string::npos ? path.size() : share + 1;
    }
    return !path.empty() && isSeparator(path[0]) ? 1 : 0;
}

bool makeFolder(const std::string& path) { return _wmkdir(widen(path.c_str()).c_str()) == 0; }

bool removeFolder(const std::string& path) { return _wrmdir(widen(path.c_str()).c_str()) == 0; }

bool isFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesW(widen(path.c_str()).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        errno = errnoOfLastError();
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return true;
    errno = ENOTDIR;
    return false;
}

bool canWriteInto(const std::string& folder) {
    // Windows keeps the right to create files in the folder's access list, which
    // _waccess does not read: a file made and removed again answers for it.
    std::string probe;
    for (unsigned n = processNumber();; ++n) {
        probe = folder + "/.olv-probe-" + std::to_string(n);
        FILE* file = createExclusiveFile(probe);
        if (file) {
            std::fclose(file);
            _wunlink(widen(probe.c_str()).c_str());
            return true;
        }
        if (errno != EEXIST) return false;
    }
}

long long fileStamp(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (!GetFileAttributesExW(widen(path.c_str()).c_str(), GetFileExInfoStandard, &info)) return -1;
    long long ticks = (static_cast<long long>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                      info.ftLastWriteTime.dwLowDateTime;  // 100 ns units since 1601
    // From 1970, as on POSIX: in nanoseconds from 1601 they would not fit.
    const long long kTicksTo1970 = 116444736000000000LL;
    long long size = (static_cast<long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return (ticks - kTicksTo1970) * 100 + size;
}

int probeOutputFile(const std::string& path) {
    std::wstring wide = widen(path.c_str());
    // Something there: open it as it is, without creating or cutting it.
    int fd = _wopen(wide.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    if (fd >= 0) {
        _close(fd);
        return 0;
    }
    if (errno != ENOENT) return errno;
    // Nothing there: make the file, then take it away again.
    fd = _wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0) return errno;
    _close(fd);
    _wunlink(wide.c_str());
    return 0;
}

FILE* openFile(const std::string& path, const char* mode) {
    return _wfopen(widen(path.c_str()).c_str(), widen(mode).c_str());
}

bool removeFile(const std::string& path) { return _wremove(widen(path.c_str()).c_str()) == 0; }

FILE* createExclusiveFile(const std::string& path) {
    // Private to the user through the access list the user's folders inherit.
    std::wstring wide = widen(path.c_str());
    int fd = _wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    FILE* file = _fdopen(fd, "wb");
    if (!file) {
        int error = errno;
        _close(fd);
        _wunlink(wide.c_str());
        errno = error;
    }
    return file;
}

std::vector<std::string> temporaryFolders() {
    // GetTempPathW's choice (%TMP%, else %TEMP%, else the user's profile, else
    // Windows' own folder) made here: the call refuses a folder longer than
    // MAX_PATH, which the file calls take.
    std::wstring folder = environmentVariable(L"TMP");
    if (folder.empty()) folder = environmentVariable(L"TEMP");
    if (folder.empty()) folder = environmentVariable(L"USERPROFILE");
    if (folder.empty()) {
        folder.resize(GetWindowsDirectoryW(nullptr, 0));
        if (folder.empty()) return {};
        folder.resize(GetWindowsDirectoryW(&folder[0], static_cast<UINT>(folder.size())));
    }
    // As an absolute path, each call sized by the one before.
    std::wstring full;
    for (DWORD size = 0;;) {
        DWORD length = GetFullPathNameW(folder.c_str(), size, size ? &full[0] : nullptr, nullptr);
        if (length == 0) return {fromWide(folder.c_str())};
        full.resize(length);
        if (length < size) break;
        size = length;
    }
    std::string path = fromWide(full.c_str());
    while (path.size() > pathRootLength(path) && path.back() == '/') path.pop_back();
    return {path};
}

unsigned processNumber() { return static_cast<unsigned>(GetCurrentProcessId()); }
