#include "core/interrupt.h"

#include <atomic>
#include <csignal>

#include <SDL.h>

namespace {
std::atomic<bool> gInterrupted{false};
std::atomic<bool> gPending{false};
std::atomic<int> gSignal{0};
bool gInstalled = false;

void onSignal(int number) {
    int none = 0;
    gSignal.compare_exchange_strong(none, number);
    gInterrupted = true;
    gPending = true;
    // The next one is not asked twice: a program stuck somewhere still stops,
    // whether Ctrl-C is followed by Ctrl-C or by a SIGTERM.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}
}  // namespace

void installInterruptHandler() {
    if (gInstalled) return;
    gInstalled = true;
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

bool isInterrupted() { return gInterrupted; }

int interruptSignal() { return gSignal; }

bool takeInterrupt() { return gPending.exchange(false); }

void raiseInterrupt() {
    gInterrupted = true;
    gPending = true;
}
