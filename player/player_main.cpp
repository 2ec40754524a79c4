// A demo's program: the settings dialog (or the display the command line asks
// for), then the demo in a window or full screen, until the music's quit signal,
// Escape, the close button, Ctrl-C or SIGTERM.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "context/message_box_toolkit.h"
#include "context/platform.h"
#include "core/console.h"
#include "core/error.h"
#include "core/file_system.h"
#include "core/interrupt.h"
#include "music/music.h"
#include "player/capture.h"
#include "player/data_folder.h"
#include "player/loading.h"
#include "player/options.h"
#include "player/output_check.h"
#include "player/player_app.h"
#include "player/player_main.h"
#include "player/screen.h"
#include "system/application.h"
#include "system/run_clock.h"

namespace {
bool writeStats(const char* program, const std::string& path, const OvFrameStats& stats) {
    std::string text = stats.toJson();
    FILE* file = openFile(path, "w");
    bool ok = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file) ok = std::fclose(file) == 0 && ok;
    if (!ok) reportProblem(program, "cannot write " + path + ": " + std::strerror(errno));
    return ok;
}

}  // namespace

int ovPlayerMain(const OvDemoDescription& demo, int argc, char** argv) {
    attachParentConsole();
    // Without a console to write to, problems are shown in boxes from the start.
    if (!hasStandardError()) installToolkitMessageBox();
    const char* program = demo.program;
    std::string problem;
    if (!useUtf8Arguments(argc, argv, problem)) return usageError(program, problem, playerUsage(program));
    // "<program> --capture ..." is the capture, under its own name.
    if (argc > 1 && std::strcmp(argv[1], "--capture") == 0) {
        std::string name = demo.captureName();
        argv[1] = argv[0];
        return ovCaptureMain(demo, name.c_str(), argc - 1, argv + 1);
    }
    OvPlayerOptions options;
    if (!parsePlayerOptions(argc, argv, options, problem)) return usageError(program, problem, playerUsage(program));
    if (options.help) {
        std::fputs(playerUsage(program).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s %s (Olvaren demo engine)\n", program, demo.version);
        return 0;
    }
    installInterruptHandler();
    // The stats file is named from where the user stands, and must be writable
    // before the run starts.
    if (!options.stats.empty()) {
        std::string given = options.stats, reason;
        OutputCheck check = checkOutputFile(options.stats, reason);
        if (check == OUTPUT_BAD_NAME) {
            return usageError(program, "--stats " + given + ": " + reason, playerUsage(program));
        }
        if (check != OUTPUT_OK) {
            reportProblem(program, "cannot write " + options.stats + ": " + reason);
            return check;
        }
    }
    // Without a window system each library would fail in its own words, one
    // after another: once the command line holds, say it once, first, and where
    // the demo can be seen instead.
    if (!getPlatform()->hasWindowSystem()) {
        reportProblem(program, "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); " +
                                   demo.captureName() + " renders the demo to images and sound without one");
        return -1;
    }
    if (!enterDataFolder(program)) return -1;
    installToolkitMessageBox();
    OvDisplaySettings settings;
    if (options.display != OvPlayerOptions::ASK && !choosePlayerScreen(options, settings, problem)) {
        return usageError(program, problem, playerUsage(program));
    }
    if (options.mute) setAudioOutput(OV_AUDIO_SILENT);
    OvRunClock clock;
    clock.install();
    // A run that starts part way draws what the capture tool draws there.
    if (options.from > 0) clock.useFixedSeed();
    if (!startUp(argc, argv)) return -1;
    OvFrameStats stats;
    OvPlayerRun run;
    run.settings = options.display == OvPlayerOptions::ASK ? nullptr : &settings;
    run.from = options.from;
    run.stats = options.stats.empty() ? nullptr : &stats;
    run.developer = options.developer;
    run.loopStart = options.loopStart;
    run.loopEnd = options.loopEnd;
    int result = runPlayer(demo, clock, run);
    if (!options.stats.empty() && stats.frameCount() > 0 && !writeStats(program, options.stats, stats)) result = -1;
    // A run that showed the user an error did not go well, however it ended
    // (what a try of new code reported went to the overlay instead).
    const bool boxShown = getError()->getReportCount() > quietDemoReports();
    if (result == 0 && boxShown) result = -1;
    // Storage failures are only logged: say where the log is when the run failed
    // (without a console, unless a box has said something already).
    bool boxesSaidIt = !hasStandardError() && boxShown;
    if (result != 0 && !boxesSaidIt && getError() && getError()->getCount() > 0 && getError()->getLogPath()) {
        reportProblem(program, std::string("the run failed; see the log ") + getError()->getLogPath());
    }
    shutDown();
    return result;
}
