#include "player/watch.h"

#include <sys/stat.h>

namespace {
long long fileStamp(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return -1;
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec + info.st_size;
}
}  // namespace

void OvWatch::add(const std::string& path, Kind kind) { files.push_back(File{path, kind, fileStamp(path)}); }

std::vector<OvWatch::File> OvWatch::changed() {
    std::vector<File> result;
    auto now = std::chrono::steady_clock::now();
    if (now - lastLook < std::chrono::seconds(1)) return result;
    lastLook = now;
    for (File& file : files) {
        long long stamp = fileStamp(file.path);
        if (stamp == file.stamp) continue;
        file.stamp = stamp;
        result.push_back(file);
    }
    return result;
}
