// Prints the cue sheet of a module against the demo's score and fails when an
// event would fail.
//   score_check [module]   (default: data/music.xm)
#include <cstdio>
#include <string>

#include "core/error.h"
#include "core/server.h"
#include "player/options.h"
#include "storage/storage.h"
#include "tools/score/score_check.h"
#include "tools/score/timeline_picture.h"

namespace {
const char* kUsage =
    "usage: score_check [--picture FILE.png|FILE.svg] [MODULE]\n"
    "Prints the cue sheet of MODULE (default data/music.xm) against the demo's score;\n"
    "exits 1 when an event would fail or the module does not load.\n"
    "  --picture FILE   also draw the timeline: the order list (each entry's place and pattern),\n"
    "                   the loudness, the background, each effect's life and notifications,\n"
    "                   the captions, and what would fail, in red\n";
}

// Exits with 0 only if the module loads, no event fails and a requested picture is written.
// Signals the music never sends are printed but do not change the exit code.
int main(int argc, char** argv) {
    const char* path = "data/music.xm";
    std::string picture;
    bool havePath = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Acts at once; arguments after it are not looked at.
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--picture") {
            // An empty file name is refused like a missing one. If the option is repeated, the
            // last name counts.
            if (i + 1 >= argc || !*argv[i + 1]) {
                return usageError("score_check", "--picture: needs a file name", kUsage);
            }
            picture = argv[++i];
            continue;
        }
        // Whatever starts with a dash and is not known is refused, and so is a second module.
        if (a.rfind("-", 0) == 0 || havePath) {
            return usageError("score_check", a + ": " + (a.rfind("-", 0) == 0 ? "unknown option" : "only one module"),
                              kUsage);
        }
        path = argv[i];
        havePath = true;
    }
    // checkScore needs these services, so they come first and are destroyed in reverse order.
    if (!createError() || !createStorage(nullptr) || !createServer()) return 1;
    ScoreCheck check = checkScore(path);
    std::fputs(describe(check).c_str(), stdout);
    bool ok = check.loaded && check.failures.empty();
    // Drawn even when events fail, since the picture marks them.
    if (check.loaded && !picture.empty() && !writeTimelinePicture(check, path, picture)) ok = false;
    destroyServer();
    destroyStorage();
    destroyError();
    return ok ? 0 : 1;
}
