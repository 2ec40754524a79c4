// The file system where it differs between POSIX and Windows: folders, the
// program's own folder, file times, and files created exclusively. Paths are
// UTF-8 and use '/' (Windows accepts it; its own '\' is turned into '/'). One
// implementation per platform (file_system_posix.cpp, file_system_win32.cpp);
// the rest of the system calls only these.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The current folder; "" with errno set when it cannot be named (deleted while
// the program ran).
std::string currentFolder();
// Makes the folder current; false with errno set.
bool changeFolder(const std::string& path);
// The folder that holds the running program; "" where it cannot be told.
std::string programFolder();

// The path with the platform's other separator ('\\' on Windows) made '/'.
std::string portablePath(const std::string& path);
// Whether the path names a place independent of the current folder ("/x";
// "C:/x", "//server/share").
bool isAbsolutePath(const std::string& path);
// How many leading characters of an absolute path are its root ("/", "C:/"),
// which is never made or removed as a folder.
size_t pathRootLength(const std::string& path);

// A new folder (with the platform's default permissions); false with errno set,
// EEXIST when something is there already.
bool makeFolder(const std::string& path);
// Removes an empty folder; false with errno set.
bool removeFolder(const std::string& path);
// Whether path names a folder (following links); false with errno set
// (ENOTDIR when something else is there).
bool isFolder(const std::string& path);
// Whether the current user may create files in the folder.
bool canWriteInto(const std::string& folder);
// A stamp that changes whenever the file is written (its modification time in
// nanoseconds plus its size); -1 when the file cannot be read.
long long fileStamp(const std::string& path);

// Whether a file can be written at the absolute path, changing nothing on
// disk: a file that had to be created is removed again, an existing one keeps
// its bytes, a link (even one to a file yet to be made) stays as it is. 0, or
// the errno that says why not.
int probeOutputFile(const std::string& path);

// fopen and remove for UTF-8 paths (Windows' narrow calls read another code page).
FILE* openFile(const std::string& path, const char* mode);
bool removeFile(const std::string& path);

// Creates path exclusively (never an existing file or link), readable and
// writable by the user only, and opens it for binary writing; null with errno
// set (EEXIST when the name is taken).
FILE* createExclusiveFile(const std::string& path);
// The folders for temporary files, in the order they are tried: $TMPDIR (when
// set) then /tmp; on Windows the user's temporary folder (%TMP%, %TEMP%).
std::vector<std::string> temporaryFolders();
// A new empty file <folder>/<stem><digits><suffix> in the first temporary folder
// that takes one, created exclusively; null with errno set when none does.
// Fills path.
FILE* createTemporaryFile(const char* stem, const char* suffix, std::string& path);
// A number that differs between the processes running at one time.
unsigned processNumber();
