// Ctrl-C and closing the console on Windows: the console's control events, which
// arrive on a thread of their own. Ctrl-C and Ctrl-Break are SIGINT; closing the
// console, logging off and shutting down are SIGTERM.
#include <windows.h>

#include <atomic>
#include <csignal>

#include "core/interrupt_local.h"

namespace {
std::atomic<bool> gDelivered{false};

BOOL WINAPI onControl(DWORD event) {
    bool closing = event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
    // The next one is not asked twice: the default handler ends the process.
    if (gDelivered.exchange(true)) return FALSE;
    deliverInterrupt(closing ? SIGTERM : SIGINT);
    if (closing) {
        // Windows ends the process as soon as this returns (or a few seconds
        // later): the main thread unwinds meanwhile, restoring the screen, and
        // the process ends when it returns from main.
        Sleep(INFINITE);
    }
    return TRUE;
}
}  // namespace

void installPlatformInterruptHandler() { SetConsoleCtrlHandler(onControl, TRUE); }
