// The program: the settings dialog (or the display the command line asks for),
// then the demo in a window or full screen, until the music's quit signal,
// Escape, the close button, Ctrl-C or SIGTERM.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "context/message_box_toolkit.h"
#include "core/error.h"
#include "core/interrupt.h"
#include "core/timer.h"
#include "demo/data_folder.h"
#include "demo/demo_app.h"
#include "demo/options.h"
#include "demo/screen.h"
#include "music/music.h"
#include "system/application.h"

#ifndef OV_VERSION
#define OV_VERSION "0"
#endif

namespace {
bool writeStats(const std::string& path, const DemoFrameStats& stats) {
    std::string text = stats.toJson();
    FILE* file = std::fopen(path.c_str(), "w");
    bool ok = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file) ok = std::fclose(file) == 0 && ok;
    if (!ok) std::fprintf(stderr, "saltglass: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return ok;
}

int usageError(const std::string& line) {
    std::fprintf(stderr, "saltglass: %s\n%s", line.c_str(), demoUsage());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    DemoOptions options;
    std::string problem;
    if (!parseDemoOptions(argc, argv, options, problem)) return usageError(problem);
    if (options.help) {
        std::fputs(demoUsage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("saltglass %s (Olvaren demo engine)\n", OV_VERSION);
        return 0;
    }
    installInterruptHandler();
    // The stats file is named from where the user stands, and must be writable
    // before the run starts.
    if (!options.stats.empty()) {
        options.stats = std::filesystem::absolute(options.stats).string();
        if (!canWriteOutput("saltglass", options.stats)) return -1;
    }
    if (!enterDemoDataFolder("saltglass")) return -1;
    installToolkitMessageBox();
    OvDisplaySettings settings;
    if (options.display != DemoOptions::ASK && !chooseDemoScreen(options, settings, problem)) {
        return usageError(problem);
    }
    if (options.mute) setAudioOutput(OV_AUDIO_SILENT);
    // A run that starts part way draws what the capture tool draws there.
    if (options.from > 0) setFixedRandomSeed(1);
    if (!startUp(argc, argv)) return -1;
    DemoFrameStats stats;
    DemoRun run;
    run.settings = options.display == DemoOptions::ASK ? nullptr : &settings;
    run.from = options.from;
    run.stats = options.stats.empty() ? nullptr : &stats;
    run.developer = options.developer;
    int result = runDemo(run);
    if (!options.stats.empty() && stats.frameCount() > 0 && !writeStats(options.stats, stats)) result = -1;
    // A run that showed the user an error did not go well, however it ended.
    if (result == 0 && getError()->getReportCount() > 0) result = -1;
    // Storage failures are only logged: say where the log is when the run failed.
    if (result != 0 && getError() && getError()->getCount() > 0 && getError()->getLogPath()) {
        std::fprintf(stderr, "saltglass: the run failed; see the log %s\n", getError()->getLogPath());
    }
    shutDown();
    return result;
}
