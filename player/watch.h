// The files a demo maker edits while the demo runs (--dev), and the effects'
// module a build rewrites: each one's kind and its modification time and size
// as last seen, looked at four times a second (a look is a stat of each).
#pragma once

#include <chrono>
#include <string>
#include <vector>

class OvWatch {
public:
    enum Kind { MUSIC, IMAGE, SCENE, CODE };
    struct File {
        std::string path;
        Kind kind;
        long long stamp;  // time and size folded into one number; -1: cannot be seen
    };
    // Starts watching the file as it is now.
    void add(const std::string& path, Kind kind);
    // The files whose time or size changed since they were last seen (a file
    // that went away counts once, and again when it is back); none when less than
    // a quarter of a second passed since the last look.
    std::vector<File> changed();
    // The file counts as changed again at the next look (it was caught while
    // being written).
    void lookAgain(const std::string& path);

private:
    std::vector<File> files;
    std::chrono::steady_clock::time_point lastLook{};
};
