/* find-window CLASS TITLE: whether a top-level window of that Win32 class with
   that title exists (status 0) or not (1). programs_test.sh builds and runs it
   under Wine beside the program it looks at. */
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
    if (FindWindowW(windowClass, title)) {
        printf("found\n");
        return 0;
    }
    printf("none\n");
    return 1;
}
