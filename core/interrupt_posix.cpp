// Ctrl-C and SIGTERM on POSIX systems: SIGINT and SIGTERM.
#include <csignal>

#include <SDL.h>

#include "core/interrupt_local.h"

namespace {
void onSignal(int number) {
    deliverInterrupt(number);
    // The next one is not asked twice: a program stuck somewhere still stops,
    // whether Ctrl-C is followed by Ctrl-C or by a SIGTERM.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}
}  // namespace

void installPlatformInterruptHandler() {
    // SDL would turn the signal into a quit event that waits, unseen, behind any
    // dialog or box until the demo starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
