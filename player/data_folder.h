// Where the demo's data lives. The demo reads "data/..." relative to the current
// folder; when the current folder holds no data/, the folder beside the program
// and then the installed data folder are tried.
#pragma once

#include <string>
#include <vector>

// The folders to look in, in order: the current folder, the program's own
// folder, share/<program> beside the program's bin/ folder, and <program> in the
// data folder of the configured install prefix (none on Windows).
std::vector<std::string> dataFolderCandidates(const char* program);
// The first of the folders that holds a data/ folder; "" when none does.
std::string findDataFolder(const std::vector<std::string>& folders);
// Makes the first folder that holds data/ the current folder; false after one
// line on standard error, under the program's name, that says where it looked.
// The installed data folder is share/<demo> (demo: the program when null).
bool enterDataFolder(const char* program, const char* demo = nullptr);

// What a check of an output named on the command line found. The values are the
// programs' exit statuses for it.
enum OutputCheck {
    OUTPUT_OK = 0,
    OUTPUT_BAD_NAME = 2,  // the name can never name a file (too long): a bad argument
    OUTPUT_FAILED = 255,  // the file system refuses it (no folder, no permission, a loop of links)
};

// Makes path absolute from the current folder, links left as they are. False with
// reason set when the current folder cannot be named (deleted while the program ran).
bool absoluteFromHere(std::string& path, std::string& reason);

// Whether the program will be able to write an output file there, checked before
// the long work starts. path is first made absolute (absoluteFromHere). The check
// changes nothing on disk: a file it had to create is removed again, an existing
// file keeps its bytes, a link (even one to a file yet to be made) stays as it was.
// Not OUTPUT_OK: reason says why, for one line that names the path.
OutputCheck checkOutputFile(std::string& path, std::string& reason);
