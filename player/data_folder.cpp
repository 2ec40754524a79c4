#include "player/data_folder.h"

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

bool enterDataFolder(const char* program) {
    std::vector<std::string> folders = dataFolderCandidates(program);
    std::string found = findDataFolder(folders);
    if (found.empty() || chdir(found.c_str()) != 0) {
        std::string list;
        for (const std::string& f : folders) list += (list.empty() ? "" : ", ") + f;
        std::fprintf(stderr, "%s: cannot find the demo's data folder 'data'; looked in %s\n", program, list.c_str());
        return false;
    }
    return true;
}

bool canWriteOutput(const char* program, const std::string& path) {
    bool existed = access(path.c_str(), F_OK) == 0;
    FILE* file = std::fopen(path.c_str(), existed ? "r+b" : "wb");
    if (!file) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", program, path.c_str(), std::strerror(errno));
        return false;
    }
    std::fclose(file);
    if (!existed) std::remove(path.c_str());
    return true;
}
