// Prints the cue sheet of a module against the demo's score and fails when an
// event would fail.
//   score_check [module]   (default: data/music.xm)
#include <cstdio>
#include <string>

#include "core/error.h"
#include "core/server.h"
#include "storage/storage.h"
#include "tools/score/score_check.h"

namespace {
const char* kUsage =
    "usage: score_check [MODULE]\n"
    "Prints the cue sheet of MODULE (default data/music.xm) against the demo's score;\n"
    "exits 1 when an event would fail or the module does not load.\n";
}

int main(int argc, char** argv) {
    const char* path = "data/music.xm";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a.rfind("-", 0) == 0 || i > 1) {
            std::fprintf(stderr, "score_check: %s: %s\n%s", a.c_str(),
                         a.rfind("-", 0) == 0 ? "unknown option" : "only one module", kUsage);
            return 2;
        }
        path = argv[i];
    }
    if (!createError() || !createStorage(nullptr) || !createServer()) return 1;
    ScoreCheck check = checkScore(path);
    std::fputs(describe(check).c_str(), stdout);
    bool ok = check.loaded && check.failures.empty();
    destroyServer();
    destroyStorage();
    destroyError();
    return ok ? 0 : 1;
}
