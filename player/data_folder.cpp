/*
 * Builds an ordered list of candidate folders, picks the first one holding data/, and makes it the
 * process's current folder, so relative "data/..." paths resolve there afterwards. enterDataFolder
 * runs these steps in turn and keeps the list for its error message.
 */
#include "player/data_folder.h"

#include <algorithm>
#include <cstdio>

#include "core/error.h"
#include "core/file_system.h"

// Where an installed program looks last ("" on systems without one).
#ifndef OV_INSTALL_DATADIR
#define OV_INSTALL_DATADIR "/usr/local/share"
#endif

std::vector<std::string> dataFolderCandidates(const char* program) {
    std::string here = currentFolder();
    // "." stands in for an unknown current folder, so the list is never empty.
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
        // Swaps the last path component: "/opt/kit/bin" with program "demo" gives
        // "/opt/kit/share/demo".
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
    // A folder that is found but cannot be entered is reported like none found; later candidates
    // are not tried.
    if (found.empty() || !changeFolder(found)) {
        std::string list;
        for (const std::string& f : folders) list += (list.empty() ? "" : ", ") + f;
        reportProblem(program, "cannot find the demo's data folder 'data'; looked in " + list);
        return false;
    }
    return true;
}
