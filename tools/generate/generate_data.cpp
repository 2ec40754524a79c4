// Writes the demo's data folder: 45 images, 5 scenes and the music, the same
// bytes on every run.
//   generate_data <folder>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "tools/generate/generate.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_data <folder>\n");
        return 2;
    }
    std::string dir = argv[1];
    mkdir(dir.c_str(), 0777);
    Report report;
    writeImages(dir, report);
    writeScenes(dir, report);
    writeMusic(dir, report);
    std::printf("generate_data: %d images, %d scenes, %d module in %s\n", report.images, report.scenes, report.modules,
                dir.c_str());
    if (report.failures != 0) {
        std::fprintf(stderr, "generate_data: %d files could not be written\n", report.failures);
        return 1;
    }
    return 0;
}
