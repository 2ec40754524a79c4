/* find-window CLASS TITLE: whether a top-level window of that Win32 class with
   that title exists (status 0, "found", then the text of its message when it
   is a message box) or not (1). programs_test.sh builds and runs it under Wine
   beside the program it looks at. */
#include <windows.h>

#include <stdio.h>

static void widen(const char* text, wchar_t* out, int size) {
    if (!MultiByteToWideChar(CP_UTF8, 0, text, -1, out, size)) out[0] = 0;
}

int main(int argc, char** argv) {
    wchar_t windowClass[256], title[256];
    if (argc != 3) {
        fprintf(stderr, "usage: find-window CLASS TITLE\n");
        return 2;
    }
    widen(argv[1], windowClass, 256);
    widen(argv[2], title, 256);
    HWND window = FindWindowW(windowClass, title);
    if (window) {
        printf("found\n");
        /* A message box shows its text in the static control 0xFFFF. */
        wchar_t text[4096];
        char utf8[8192];
        if (GetDlgItemTextW(window, 0xFFFF, text, 4096) > 0 &&
            WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL)) {
            printf("%s\n", utf8);
        }
        return 0;
    }
    printf("none\n");
    return 1;
}
