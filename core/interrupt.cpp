/*
 * Records an interruption for the code that waits: a flag that stays raised, a pending flag that
 * takeInterrupt clears, and the first signal's number.
 */
#include "core/interrupt.h"

#include <atomic>

#include "core/interrupt_local.h"

namespace {
std::atomic<bool> gInterrupted{false};
std::atomic<bool> gPending{false};
std::atomic<int> gSignal{0};
bool gInstalled = false;
}  // namespace

void deliverInterrupt(int number) {
    int none = 0;
    // Stores only over 0, so a later signal leaves the first number in place.
    gSignal.compare_exchange_strong(none, number);
    gInterrupted = true;
    gPending = true;
}

void installInterruptHandler() {
    if (gInstalled) return;
    gInstalled = true;
    installPlatformInterruptHandler();
}

bool isInterrupted() { return gInterrupted; }

int interruptSignal() { return gSignal; }

bool takeInterrupt() { return gPending.exchange(false); }

void raiseInterrupt() {
    gInterrupted = true;
    gPending = true;
}
