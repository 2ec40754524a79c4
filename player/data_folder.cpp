#include "player/data_folder.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>

#ifndef OV_INSTALL_DATADIR
#define OV_INSTALL_DATADIR "/usr/local/share"
#endif

namespace {
std::string currentFolder() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

std::string programFolder() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return "";
    std::string path(buffer, static_cast<size_t>(length));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash == 0 ? 1 : slash);
}
}  // namespace

std::vector<std::string> dataFolderCandidates(const char* program) {
    std::vector<std::string> folders{currentFolder()};
    auto add = [&folders](const std::string& folder) {
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
        }
    };
    std::string own = programFolder();
    add(own);
    // Installed under any prefix: bin/ beside share/<program>/.
    if (!own.empty()) {
        size_t slash = own.rfind('/');
        if (slash != std::string::npos) add(own.substr(0, slash) + "/share/" + program);
    }
    add(std::string(OV_INSTALL_DATADIR) + "/" + program);
    return folders;
}

std::string findDataFolder(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        struct stat info {};
        if (stat((folder + "/data").c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return folder;
    }
    return "";
}

bool enterDataFolder(const char* program, const char* demo) {
    std::vector<std::string> folders = dataFolderCandidates(demo ? demo : program);
    std::string found = findDataFolder(folders);
    if (found.empty() || chdir(found.c_str()) != 0) {
        std::string list;
        for (const std::string& f : folders) list += (list.empty() ? "" : ", ") + f;
        std::fprintf(stderr, "%s: cannot find the demo's data folder 'data'; looked in %s\n", program, list.c_str());
        return false;
    }
    return true;
}

bool absoluteFromHere(std::string& path, std::string& reason) {
    if (!path.empty() && path[0] == '/') return true;
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer)) {
        reason = errno == ENOENT ? "the current folder no longer exists" : std::string("cannot name the current folder: ") +
                                                                               std::strerror(errno);
        return false;
    }
    std::string here = buffer;
    path = (here == "/" ? "" : here) + "/" + path;
    return true;
}

OutputCheck checkOutputFile(std::string& path, std::string& reason) {
    auto failed = [&reason](int error) {
        reason = std::strerror(error);
        return error == ENAMETOOLONG ? OUTPUT_BAD_NAME : OUTPUT_FAILED;
    };
    if (!absoluteFromHere(path, reason)) return OUTPUT_FAILED;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) return failed(errno);
        // Nothing there: make the file, then take it away again.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return failed(errno);
        close(fd);
        unlink(path.c_str());
        return OUTPUT_OK;
    }
    // Something there (a file, or a link): open it as it is, without creating or
    // cutting it; a pipe without a reader is refused rather than waited for.
    int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        close(fd);
        return OUTPUT_OK;
    }
    if (errno != ENOENT || !S_ISLNK(info.st_mode)) return failed(errno);
    // A link to a file yet to be made: follow the links to the name at their end,
    // make that file exclusively, and remove it again; the links stay.
    std::string target = path;
    for (int hops = 0;; ++hops) {
        if (hops == 40) return failed(ELOOP);
        if (lstat(target.c_str(), &info) != 0) {
            if (errno == ENOENT) break;
            return failed(errno);
        }
        if (!S_ISLNK(info.st_mode)) return failed(ENOENT);
        char link[PATH_MAX];
        ssize_t length = readlink(target.c_str(), link, sizeof link - 1);
        if (length <= 0) return failed(length < 0 ? errno : ENOENT);
        std::string next(link, static_cast<size_t>(length));
        target = next[0] == '/' ? next : target.substr(0, target.rfind('/') + 1) + next;
    }
    fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return failed(errno);
    close(fd);
    unlink(target.c_str());
    return OUTPUT_OK;
}
