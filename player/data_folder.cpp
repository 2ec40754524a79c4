#include "player/data_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>

#include "core/file_system.h"

// Where an installed program looks last ("" on systems without one).
#ifndef OV_INSTALL_DATADIR
#define OV_INSTALL_DATADIR "/usr/local/share"
#endif

std::vector<std::string> dataFolderCandidates(const char* program) {
    std::string here = currentFolder();
    std::vector<std::string> folders{here.empty() ? std::string(".") : here};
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
    if (*OV_INSTALL_DATADIR) add(std::string(OV_INSTALL_DATADIR) + "/" + program);
    return folders;
}

std::string findDataFolder(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        if (isFolder(folder + "/data")) return folder;
    }
    return "";
}

bool enterDataFolder(const char* program, const char* demo) {
    std::vector<std::string> folders = dataFolderCandidates(demo ? demo : program);
    std::string found = findDataFolder(folders);
    if (found.empty() || !changeFolder(found)) {
        std::string list;
        for (const std::string& f : folders) list += (list.empty() ? "" : ", ") + f;
        std::fprintf(stderr, "%s: cannot find the demo's data folder 'data'; looked in %s\n", program, list.c_str());
        return false;
    }
    return true;
}

bool absoluteFromHere(std::string& path, std::string& reason) {
    path = portablePath(path);
    if (isAbsolutePath(path)) return true;
    std::string here = currentFolder();
    if (here.empty()) {
        reason = errno == ENOENT ? "the current folder no longer exists" : std::string("cannot name the current folder: ") +
                                                                               std::strerror(errno);
        return false;
    }
    path = (here.back() == '/' ? here : here + "/") + path;
    return true;
}

OutputCheck checkOutputFile(std::string& path, std::string& reason) {
    if (!absoluteFromHere(path, reason)) return OUTPUT_FAILED;
    int error = probeOutputFile(path);
    if (error == 0) return OUTPUT_OK;
    reason = std::strerror(error);
    return error == ENAMETOOLONG ? OUTPUT_BAD_NAME : OUTPUT_FAILED;
}
