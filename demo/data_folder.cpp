/*
 * Builds the candidate folders in order of preference (working directory, the executable's own,
 * the installed one), then picks the first that has a data directory inside.
 */
#include "demo/data_folder.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#ifndef OV_INSTALL_DATA_DIR
#define OV_INSTALL_DATA_DIR "/usr/local/share/saltglass"
#endif

namespace {
std::string currentFolder() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

std::string programFolder() {
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return "";
    std::string path(buffer, static_cast<size_t>(length));
    size_t slash = path.rfind('/');
    // A slash at index 0 is kept: "/demo" gives "/", not the empty string that means unknown.
    return slash == std::string::npos ? "" : path.substr(0, slash == 0 ? 1 : slash);
}
}  // namespace

std::vector<std::string> demoDataCandidates() {
    std::vector<std::string> folders{currentFolder()};
    std::string own = programFolder();
    if (!own.empty() && own != folders[0]) folders.push_back(own);
    std::string installed = OV_INSTALL_DATA_DIR;
    if (installed != folders[0] && installed != own) folders.push_back(installed);
    return folders;
}

std::string findDemoData(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        struct stat info {};
        // stat follows symbolic links, so a link to a directory counts too.
        if (stat((folder + "/data").c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return folder;
    }
    return "";
}
