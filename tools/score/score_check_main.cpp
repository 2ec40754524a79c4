// Prints the cue sheet of a module against the demo's score and fails when an
// event would fail.
//   score_check [module]   (default: data/music.xm)
#include <cstdio>

#include "core/error.h"
#include "core/server.h"
#include "storage/storage.h"
#include "tools/score/score_check.h"

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "data/music.xm";
    if (!createError() || !createStorage(nullptr) || !createServer()) return 1;
    ScoreCheck check = checkScore(path);
    std::fputs(describe(check).c_str(), stdout);
    bool ok = check.loaded && check.failures.empty();
    destroyServer();
    destroyStorage();
    destroyError();
    return ok ? 0 : 1;
}
