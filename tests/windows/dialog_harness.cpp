// dialog-harness: shows the Win32 settings dialog or a message box, as the
// program will, and prints what came back, for a script to drive with keys:
//   dialog-harness dialog          the settings dialog over three modes
//   dialog-harness screen-dialog   the same over the screen's own modes, listed as
//                                  the program lists them
//   dialog-harness dialog-interrupt  the same, with a signal once it shows
//   dialog-harness box STYLE       a box "Olvaren" / "Continue anyway?" (STYLE as a number)
//   dialog-harness box-interrupt   a Yes/No box answered by a signal once it shows
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <thread>

#include "context/dialog.h"
#include "context/message_box_toolkit.h"
#include "context/platform.h"
#include "context/screen_modes.h"
#include "core/interrupt.h"
#include "core/message_box.h"
#include "display/display_modes.h"
#include "resources/resource_ids.h"

// The signal flag, raised here from a second thread as the console's handler would.
namespace {
std::atomic<bool> gInterrupted{false};
}
bool isInterrupted() { return gInterrupted; }
void raiseInterrupt() { gInterrupted = true; }

// The screen as the program reads it on Windows (EnumDisplaySettingsA); the
// harness opens no window of its own.
namespace {
class Win32Screen : public IOvPlatform {
public:
    bool getScreenMode(int index, OvPlatformMode& mode) override { return readScreenMode(index, mode); }
    IOvPlatformWindow* createWindow() override { return nullptr; }
    bool isHeadless() override { return false; }
};
}  // namespace
IOvPlatform* getPlatform() {
    static Win32Screen screen;
    return &screen;
}

namespace {
// Whether this process shows a dialog-class window with this title.
bool isShown(const wchar_t* title) {
    HWND window = FindWindowW(L"#32770", title);
    DWORD process = 0;
    if (window) GetWindowThreadProcessId(window, &process);
    return window && process == GetCurrentProcessId() && IsWindowVisible(window);
}

// Stands in for Ctrl-C, which arrives on a thread of its own on Windows too:
// raised once the window that must answer it shows, so that it is that window
// that answers and not the check made before it is shown. A window that never
// shows ends the harness with status 3 and a line that says which.
void signalWhenShown(const wchar_t* title) {
    const int kDeadlineSeconds = 120;
    for (int waited = 0; !isShown(title); waited += 50) {
        if (waited >= kDeadlineSeconds * 1000) {
            std::printf("no window '%ls' within %d s\n", title, kDeadlineSeconds);
            std::_Exit(3);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    raiseInterrupt();
}

// The three modes of the dialog's keyboard checks; or, for screen, the screen's
// modes as the program lists them (its first item the largest, deepest).
int showDialog(bool screen = false) {
    OvList<OvDisplayMode> modes;
    if (screen) {
        if (!enumerateDisplayModes(modes)) {
            std::printf("no screen modes\n");
            return 1;
        }
    } else {
        const unsigned sizes[][3] = {{1024, 768, 32}, {800, 600, 32}, {640, 480, 16}};
        for (const auto& size : sizes) {
            OvDisplayMode* mode = new OvDisplayMode();
            mode->width = size[0];
            mode->height = size[1];
            mode->bitsPerPixel = size[2];
            modes.insertLast(mode);
        }
    }
    OvContextDialog dialog(&modes);
    int result = dialog.show();
    const OvDisplayMode& chosen = dialog.getChosenMode();
    std::printf("result %d mode %ux%ux%u %s\n", result, chosen.width, chosen.height, chosen.bitsPerPixel,
                chosen.windowed ? "windowed" : "full-screen");
    modes.destroyAll();
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    // The icon resource is there and loads at both sizes the dialog asks for.
    for (int metric : {SM_CXICON, SM_CXSMICON}) {
        int size = GetSystemMetrics(metric);
        if (!LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(OV_RESOURCE_ICON), IMAGE_ICON, size, size, 0)) {
            std::printf("icon %d missing\n", size);
            return 1;
        }
    }
    if (argc == 2 && std::strcmp(argv[1], "dialog") == 0) return showDialog();
    if (argc == 2 && std::strcmp(argv[1], "screen-dialog") == 0) return showDialog(true);
    if (argc == 2 && std::strcmp(argv[1], "dialog-interrupt") == 0) {
        std::thread signal(signalWhenShown, L"Olvaren Display Settings");
        int status = showDialog();
        signal.join();
        return status;
    }
    if (argc == 3 && std::strcmp(argv[1], "box") == 0) {
        int answer = toolkitMessageBox("Olvaren", "Continue anyway?\r\n\r\nA second paragraph.",
                                       static_cast<unsigned>(std::strtoul(argv[2], nullptr, 0)));
        std::printf("answer %d\n", answer);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "box-interrupt") == 0) {
        std::thread signal(signalWhenShown, L"Olvaren");
        int answer = toolkitMessageBox("Olvaren", "Continue anyway?", OV_BOX_YESNO | OV_BOX_ICONERROR);
        signal.join();
        std::printf("answer %d\n", answer);
        return 0;
    }
    std::fprintf(stderr, "usage: dialog-harness dialog | screen-dialog | dialog-interrupt | box STYLE | box-interrupt\n");
    return 2;
}
