// The checks on where the programs' output files go, made before the long work
// starts: a file named on the command line (--stats, --audio, --video) and the
// capture's frames folder. Names given relative to the current folder are made
// absolute first, so a run that later changes folder still writes where the
// user stood.
#pragma once

#include <string>
#include <vector>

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

// Whether the program will be able to write an output file there. path is first
// made absolute (absoluteFromHere). The check changes nothing on disk: a file it
// had to create is removed again, an existing file keeps its bytes, a link (even
// one to a file yet to be made) stays as it was. Not OUTPUT_OK: reason says why,
// for one line that names the path.
OutputCheck checkOutputFile(std::string& path, std::string& reason);

// Makes the output folder (made absolute first), with the folders above it that
// are missing, and checks that files can be written into it. made lists the
// folders it made, outermost first, so that a run given up can take them away.
// Not OUTPUT_OK: reason says why.
OutputCheck prepareOutputFolder(std::string& folder, std::vector<std::string>& made, std::string& reason);
