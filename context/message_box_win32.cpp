// The Win32 message box behind the system's box seam: MessageBoxW.
#include <windows.h>

#include "context/message_box_toolkit.h"
#include "core/text_win32.h"
#include "core/interrupt.h"
#include "core/message_box.h"

// The system's box styles and results are Win32's own values.
static_assert(OV_BOX_OK == MB_OK && OV_BOX_YESNO == MB_YESNO, "box buttons");
static_assert(OV_BOX_ICONERROR == MB_ICONERROR && OV_BOX_ICONQUESTION == MB_ICONQUESTION &&
                  OV_BOX_ICONWARNING == MB_ICONWARNING && OV_BOX_ICONINFORMATION == MB_ICONINFORMATION,
              "box icons");
static_assert(OV_BOX_RESULT_OK == IDOK && OV_BOX_RESULT_YES == IDYES && OV_BOX_RESULT_NO == IDNO, "box results");

namespace {
// The box being shown by this thread: the enabled dialog-class window of the
// thread (a modal box disables its owner, the settings dialog included).
BOOL CALLBACK findBox(HWND window, LPARAM found) {
    wchar_t name[16];
    if (GetClassNameW(window, name, 16) && lstrcmpW(name, L"#32770") == 0 && IsWindowEnabled(window) &&
        IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// A signal answers the box as its safe button would: No, or OK (as on Linux).
void CALLBACK watchInterrupt(HWND, UINT, UINT_PTR, DWORD) {
    if (!isInterrupted()) return;
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findBox, reinterpret_cast<LPARAM>(&box));
    if (!box) return;
    // A Yes/No box has no OK or Cancel: it ends on the No button's command.
    if (GetDlgItem(box, IDNO)) PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
    else PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}
}  // namespace

bool isToolkitAvailable() { return true; }

int toolkitMessageBox(const char* caption, const char* text, unsigned style) {
    return toolkitMessageBoxFor(nullptr, caption, text, style);
}

int toolkitMessageBoxFor(void* parent, const char* caption, const char* text, unsigned style) {
    bool yesNo = (style & OV_BOX_BUTTONS_MASK) == OV_BOX_YESNO;
    // After Ctrl-C nobody waits for a box: the program is on its way out.
    if (isInterrupted()) return yesNo ? OV_BOX_RESULT_NO : OV_BOX_RESULT_OK;
    HWND owner = parent ? static_cast<HWND>(parent) : GetActiveWindow();
    UINT type = (yesNo ? MB_YESNO : MB_OK) | (style & OV_BOX_ICON_MASK);
    UINT_PTR watch = SetTimer(nullptr, 0, 100, watchInterrupt);
    int answer = MessageBoxW(owner, widen(text).c_str(), widen(caption).c_str(), type);
    if (watch) KillTimer(nullptr, watch);
    // No box could be made (no desktop): the text goes where someone may read it.
    if (answer == 0) return standardErrorBox(caption, text, style);
    if (yesNo) return answer == IDYES ? OV_BOX_RESULT_YES : OV_BOX_RESULT_NO;
    return OV_BOX_RESULT_OK;
}

void installToolkitMessageBox() { setMessageBox(toolkitMessageBox); }
