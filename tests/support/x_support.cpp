/*
 * Lets a test act as the user of a real window, through shell commands run beside the program.
 * Commands return their text, and an empty text stands for no window. Waiting either pumps events
 * on the calling thread or leaves that thread to a blocking call while a second one sends the
 * keys.
 */
#include "tests/support/x_support.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "core/loop.h"
#include "core/server.h"
#include "tests/support/test_support.h"

std::string runCommand(const std::string& command) {
    // Holds standard output alone; the exit status is dropped, and "" is also the answer when the
    // shell cannot be started.
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

std::string findWindow(const std::string& title) {
    // The title stands between single quotes in the shell command, so it must not contain one
    // itself.
    std::string out = runCommand(std::string(OV_SOURCE_DIR) + "/tests/support/window_id.sh '" + title + "'");
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

bool pumpUntil(const std::function<bool()>& done, double seconds) {
    Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
    while (SDL_GetTicks64() < end) {
        pumpWindowEvents();
        // Sent on each pass after the events, so that work done on idle goes on while the test
        // waits.
        if (getServer()) getServer()->send(OV_MSG_IDLE, OV_TARGET_SERVER, OV_TARGET_SERVER);
        if (done()) return true;
        SDL_Delay(20);
    }
    return false;
}

bool whileDriving(const std::string& title, const std::string& keys, const std::function<bool()>& work) {
    std::thread driver([title, keys] {
        std::string window;
        // The test stores the id it finds, for use below. If no window appears, no keys are sent
        // and work has to end by itself.
        if (!waitUntil([&] { return !(window = findWindow(title)).empty(); })) return;
        runCommand("xdotool windowactivate --sync " + window + "; " + keys);
    });
    bool result = work();
    // Waits for the keys to finish; destroying a thread that is still joinable would end the
    // process.
    driver.join();
    return result;
}

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    // A variable that is set but empty counts as no display.
    return display && *display;
}
