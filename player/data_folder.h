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
