// The checks on where output files go: a file to be written, a folder to be made.
#include "player/output_check.h"

#include <cerrno>
#include <cstring>

#include "core/file_system.h"

namespace {
OutputCheck failed(int error, std::string& reason) {
    reason = std::strerror(error);
    // Tells a name that is at fault from a file system that refuses, since the two end the program
    // with different statuses.
    return error == ENAMETOOLONG ? OUTPUT_BAD_NAME : OUTPUT_FAILED;
}
}  // namespace

bool absoluteFromHere(std::string& path, std::string& reason) {
    path = portablePath(path);
    if (isAbsolutePath(path)) return true;
    std::string here = currentFolder();
    if (here.empty()) {
        reason = errno == ENOENT ? "the current folder no longer exists" : std::string("cannot name the current folder: ") +
                                                                               std::strerror(errno);
        return false;
    }
    // A current folder that is the root already ends in a slash; adding another would give
    // "//name".
    path = (here.back() == '/' ? here : here + "/") + path;
    return true;
}

OutputCheck checkOutputFile(std::string& path, std::string& reason) {
    if (!absoluteFromHere(path, reason)) return OUTPUT_FAILED;
    int error = probeOutputFile(path);
    return error == 0 ? OUTPUT_OK : failed(error, reason);
}

OutputCheck prepareOutputFolder(std::string& folder, std::vector<std::string>& made, std::string& reason) {
    if (!absoluteFromHere(folder, reason)) return OUTPUT_FAILED;
    // Goes down the path one slash at a time, since a folder can be made only inside one that
    // exists. With a root of one character, "/a/b/" tries "/a" and then "/a/b"; the slash at the
    // end adds no third step.
    for (size_t from = pathRootLength(folder);;) {
        size_t slash = folder.find('/', from);
        std::string prefix = folder.substr(0, slash);
        if (makeFolder(prefix)) {
            // Folders that were there before are not listed, so undoing the run leaves them alone.
            made.push_back(prefix);
        } else {
            // A root can also answer that it is not to be made.
            int error = errno;
            // A file of that name also answers EEXIST and passes here; the isFolder test after the
            // loop catches it when it is the last part.
            if (error != EEXIST && !isFolder(prefix)) return failed(error, reason);
        }
        if (slash == std::string::npos || slash + 1 == folder.size()) break;
        from = slash + 1;
    }
    if (!isFolder(folder)) return failed(errno, reason);
    if (!canWriteInto(folder)) return failed(errno, reason);
    return OUTPUT_OK;
}
