// The file system's shared part: temporary files with unique names.
#include "core/file_system.h"

#include <cerrno>
#include <ctime>

FILE* createTemporaryFile(const char* stem, const char* suffix, std::string& path) {
    // Successive files of one process get different names.
    static unsigned serial = 0;
    unsigned seed = processNumber() * 2654435761u ^ static_cast<unsigned>(std::time(nullptr)) ^ (++serial * 40503u);
    int error = ENOENT;
    for (const std::string& folder : temporaryFolders()) {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            seed = seed * 1103515245u + 12345u;
            std::string name = folder + "/" + stem + std::to_string(seed % 100000000u) + suffix;
            if (FILE* file = createExclusiveFile(name)) {
                path = name;
                return file;
            }
            error = errno;
            if (error != EEXIST) break;
        }
    }
    errno = error;
    return nullptr;
}
