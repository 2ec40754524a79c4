/*
 * Finds edited files by comparing each one's stamp with the last one seen.
 */
#include "player/watch.h"

#include "core/file_system.h"

void OvWatch::add(const std::string& path, Kind kind) { files.push_back(File{path, kind, fileStamp(path)}); }

std::vector<OvWatch::File> OvWatch::changed() {
    std::vector<File> result;
    auto now = std::chrono::steady_clock::now();
    // An early call leaves lastLook alone, so calling every frame does not put off the next look.
    if (now - lastLook < std::chrono::milliseconds(250)) return result;
    lastLook = now;
    for (File& file : files) {
        long long stamp = fileStamp(file.path);
        if (stamp == file.stamp) continue;
        // Stored at once, so a change is reported once.
        file.stamp = stamp;
        result.push_back(file);
    }
    return result;
}

void OvWatch::lookAgain(const std::string& path) {
    for (File& file : files) {
        if (file.path == path) file.stamp = -2;  // no file's stamp
    }
}
