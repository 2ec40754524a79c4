// The file system on POSIX systems.
#include "core/file_system.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

// The buffer holds PATH_MAX bytes with the closing zero; for a longer path getcwd fails with
// ERANGE, and "" is returned with that errno.
std::string currentFolder() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

bool changeFolder(const std::string& path) { return chdir(path.c_str()) == 0; }

std::string programFolder() {
    char buffer[PATH_MAX];
    // readlink writes no closing zero, so the string below is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return "";
    std::string path(buffer, static_cast<size_t>(length));
    size_t slash = path.rfind('/');
    // Keeps the slash when the program lies in the root: "/olv" gives "/", while "/opt/olv" gives
    // "/opt".
    return slash == std::string::npos ? "" : path.substr(0, slash == 0 ? 1 : slash);
}

std::string portablePath(const std::string& path) { return path; }

bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

size_t pathRootLength(const std::string& path) { return isAbsolutePath(path) ? 1 : 0; }

bool makeFolder(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

bool removeFolder(const std::string& path) { return rmdir(path.c_str()) == 0; }

bool isFolder(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    if (S_ISDIR(info.st_mode)) return true;
    // stat succeeded and left no error, so the reason is set by hand.
    errno = ENOTDIR;
    return false;
}

// Creating an entry takes both write and search permission on the folder.
bool canWriteInto(const std::string& folder) { return access(folder.c_str(), W_OK | X_OK) == 0; }

long long fileStamp(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return -1;
    // The size tells apart two writes with the same clock reading if the length changed: 2 s, 5 ns
    // and 10 bytes give 2000000015.
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec + info.st_size;
}

int probeOutputFile(const std::string& path) {
    struct stat info {};
    // lstat looks at the link itself, so a link to a missing file counts as something there and
    // reaches the link walk below.
    if (lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) return errno;
        // Nothing there: make the file, then take it away again.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return errno;
        close(fd);
        unlink(path.c_str());
        return 0;
    }
    // Something there (a file, or a link): open it as it is, without creating or
    // cutting it; a pipe without a reader is refused rather than waited for.
    int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        close(fd);
        return 0;
    }
    // ENOENT for a name that lstat found means a link whose end is missing; any other failure is
    // already the answer.
    if (errno != ENOENT || !S_ISLNK(info.st_mode)) return errno;
    // A link to a file yet to be made: follow the links to the name at their end,
    // make that file exclusively, and remove it again; the links stay.
    std::string target = path;
    for (int hops = 0;; ++hops) {
        // Links that lead back to each other would keep the walk going for good; after 40 hops it
        // gives up.
        if (hops == 40) return ELOOP;
        if (lstat(target.c_str(), &info) != 0) {
            if (errno == ENOENT) break;
            return errno;
        }
        if (!S_ISLNK(info.st_mode)) return ENOENT;
        char link[PATH_MAX];
        ssize_t length = readlink(target.c_str(), link, sizeof link - 1);
        if (length <= 0) return length < 0 ? errno : ENOENT;
        std::string next(link, static_cast<size_t>(length));
        // A relative link counts from the folder that holds it: "../y" read at "/a/b/x" gives
        // "/a/b/../y".
        target = next[0] == '/' ? next : target.substr(0, target.rfind('/') + 1) + next;
    }
    fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    close(fd);
    unlink(target.c_str());
    return 0;
}

FILE* openFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool removeFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

FILE* createExclusiveFile(const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        // close and unlink may overwrite errno, so fdopen's reason is kept across them; the unlink
        // leaves no empty file behind a failed call.
        int error = errno;
        close(fd);
        unlink(path.c_str());
        errno = error;
    }
    return file;
}

std::vector<std::string> temporaryFolders() {
    std::vector<std::string> folders;
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, and "/tmp" is left out here because it is added next.
    if (folder && *folder && std::strcmp(folder, "/tmp") != 0) folders.push_back(folder);
    folders.push_back("/tmp");
    return folders;
}

unsigned processNumber() { return static_cast<unsigned>(getpid()); }
