// The Win32 view of the dialogs: the dialog template from the program's own
// resources run modally by DialogBoxParamW, its controls reached by id. The
// template's default push button makes Return OK; Escape is Cancel.
#include <windows.h>

#include "context/dialog.h"
#include "context/message_box_toolkit.h"
#include "core/text_win32.h"
#include "core/interrupt.h"
#include "resources/resource_ids.h"

namespace {
const UINT_PTR kInterruptTimer = 1;
const LPCWSTR kDialogResource = MAKEINTRESOURCEW(5);  // RT_DIALOG, whatever UNICODE says

// An edit takes at most nine digits, as on Linux, so every typed size fits the
// numbers it is read into.
BOOL CALLBACK limitEdit(HWND item, LPARAM) {
    wchar_t name[8];
    if (GetClassNameW(item, name, 8) && lstrcmpiW(name, L"Edit") == 0) SendMessageW(item, EM_SETLIMITTEXT, 9, 0);
    return TRUE;
}

class Win32DialogView : public IOvDialogView {
public:
    explicit Win32DialogView(int resourceId_) : resourceId(resourceId_) {}

    int run(OvDialog* owner) override {
        dialog = owner;
        INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId), nullptr, procedure,
                                         reinterpret_cast<LPARAM>(this));
        dialog = nullptr;
        window = nullptr;
        // 0: no owner could be used; -1: the template is missing or the window failed.
        return result <= 0 ? -1 : static_cast<int>(result);
    }

    void endDialog(int result) override {
        if (window) EndDialog(window, result);
    }

    void addComboItem(int id, const char* text) override {
        SendDlgItemMessageW(window, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(text).c_str()));
    }
    void setComboSelection(int id, int index) override { SendDlgItemMessageW(window, id, CB_SETCURSEL, index, 0); }
    int getComboSelection(int id) override {
        LRESULT index = SendDlgItemMessageW(window, id, CB_GETCURSEL, 0, 0);
        return index == CB_ERR ? -1 : static_cast<int>(index);
    }

    void setItemText(int id, const char* text) override { SetDlgItemTextW(window, id, widen(text).c_str()); }
    void getItemText(int id, char* buffer, int size) override {
        if (size <= 0) return;
        wchar_t wide[2048] = L"";
        GetDlgItemTextW(window, id, wide, 2048);
        std::string text = narrow(wide);
        size_t length = text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
        text.copy(buffer, length);
        buffer[length] = '\0';
    }
    void enableItem(int id, bool enabled) override {
        if (HWND item = GetDlgItem(window, id)) EnableWindow(item, enabled);
    }
    // Through the dialog manager, so the default button follows the focus.
    void setFocus(int id) override {
        if (HWND item = GetDlgItem(window, id)) SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item), TRUE);
    }
    void selectAllText(int id) override { SendDlgItemMessageW(window, id, EM_SETSEL, 0, -1); }
    // Checks the button and clears the others of its group, as a click would.
    void checkRadio(int id) override {
        HWND item = GetDlgItem(window, id);
        if (!item) return;
        for (HWND other = GetNextDlgGroupItem(window, item, FALSE); other && other != item;
             other = GetNextDlgGroupItem(window, other, FALSE)) {
            if ((GetWindowLongW(other, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
                SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
            }
        }
        SendMessageW(item, BM_SETCHECK, BST_CHECKED, 0);
    }
    bool isChecked(int id) override { return IsDlgButtonChecked(window, id) == BST_CHECKED; }
    int showBox(const char* text, unsigned style) override {
        return toolkitMessageBoxFor(window, "Olvaren", text, style);
    }

private:
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) {
            SetWindowLongPtrW(window, DWLP_USER, lParam);
            setIcons(window);
            Win32DialogView* self = reinterpret_cast<Win32DialogView*>(lParam);
            if (!self) return TRUE;
            self->window = window;
            EnumChildWindows(window, limitEdit, 0);
            SetTimer(window, kInterruptTimer, 100, nullptr);
            return self->dialog->onInitDialog();
        }
        Win32DialogView* self = reinterpret_cast<Win32DialogView*>(GetWindowLongPtrW(window, DWLP_USER));
        if (!self || !self->dialog) return FALSE;
        switch (message) {
        case WM_COMMAND:
            return self->dialog->onCommand(LOWORD(wParam), HIWORD(wParam));
        case WM_TIMER:
            // Ctrl-C while the dialog waits: Cancel.
            if (wParam == kInterruptTimer && isInterrupted()) {
                KillTimer(window, kInterruptTimer);
                self->dialog->onCommand(OV_DIALOG_CANCEL, OV_NOTIFY_CLICKED);
                return TRUE;
            }
            return FALSE;
        default:
            return self->dialog->onMessage(static_cast<int>(message), static_cast<long>(wParam),
                                           static_cast<long>(lParam));
        }
    }

    // The program icon, large and small, on the dialog's window class.
    static void setIcons(HWND window) {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        HANDLE largeIcon = LoadImageW(instance, MAKEINTRESOURCEW(OV_RESOURCE_ICON), IMAGE_ICON,
                                  GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED);
        HANDLE smallIcon = LoadImageW(instance, MAKEINTRESOURCEW(OV_RESOURCE_ICON), IMAGE_ICON,
                                  GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED);
        if (largeIcon) SetClassLongPtrW(window, GCLP_HICON, reinterpret_cast<LONG_PTR>(largeIcon));
        if (smallIcon) SetClassLongPtrW(window, GCLP_HICONSM, reinterpret_cast<LONG_PTR>(smallIcon));
    }

    int resourceId;
    HWND window = nullptr;
    OvDialog* dialog = nullptr;
};
}  // namespace

IOvDialogView* createToolkitDialogView(int resourceId) {
    if (!FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId), kDialogResource)) return nullptr;
    return new Win32DialogView(resourceId);
}
