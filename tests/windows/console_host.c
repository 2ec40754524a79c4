/* console-host [--set NAME=VALUE]... [--interrupt-when FILE] PROGRAM [ARGUMENTS...]
   A console as cmd gives one: a new console of its own, on which PROGRAM runs
   with the environment changed as --set says (cmd's "set"), started as cmd
   starts it (CreateProcess, no handles of ours given). With --interrupt-when,
   once FILE exists (the test makes it when it sees the run under way),
   Ctrl-C is pressed in the console (every program on it gets it; this one
   lets it pass; the file is waited for up to 600 s, as long as the test
   may take to see the run under way). When PROGRAM ends (or 180 s after it
   started or after Ctrl-C, when it is ended), prints on its own standard output
   what the console's screen shows, one line a row, "| " first, then
   "status N". In the arguments, \uXXXX stands for that UTF-16 unit, so that a
   test can hand PROGRAM what no UTF-8 command line spells (half a surrogate
   pair). programs_test.sh runs it under Wine. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

static HANDLE report;

static void say(const char* format, ...) {
    char text[8192];
    va_list args;
    va_start(args, format);
    int length = vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DWORD written = 0;
    if (length > 0) WriteFile(report, text, (DWORD)(length < (int)sizeof text ? length : (int)sizeof text - 1),
                              &written, NULL);
}

/* Appends argument to line, quoted as the C run time reads it back, with its
   \uXXXX escapes turned into those units. */
static void append(wchar_t* line, size_t room, const wchar_t* argument) {
    wchar_t plain[2048];
    size_t n = 0;
    for (const wchar_t* p = argument; *p && n + 1 < 2048; ++p) {
        if (p[0] == L'\\' && p[1] == L'u' && wcslen(p) >= 6) {
            wchar_t digits[5] = {p[2], p[3], p[4], p[5], 0};
            plain[n++] = (wchar_t)wcstoul(digits, NULL, 16);
            p += 5;
        } else {
            plain[n++] = *p;
        }
    }
    plain[n] = 0;
    size_t at = wcslen(line);
    if (at) line[at++] = L' ';
    int quote = n == 0 || wcspbrk(plain, L" \t\"") != NULL;
    if (quote && at + 1 < room) line[at++] = L'"';
    size_t backslashes = 0;
    for (size_t i = 0; i < n && at + 2 * backslashes + 3 < room; ++i) {
        if (plain[i] == L'\\') {
            ++backslashes;
        } else {
            if (plain[i] == L'"') {
                for (size_t k = 0; k < backslashes + 1; ++k) line[at++] = L'\\';
            }
            backslashes = 0;
        }
        line[at++] = plain[i];
    }
    if (quote) {
        for (size_t k = 0; k < backslashes; ++k) line[at++] = L'\\';
        line[at++] = L'"';
    }
    line[at] = 0;
}

int wmain(int argc, wchar_t** argv) {
    report = GetStdHandle(STD_OUTPUT_HANDLE);
    const wchar_t* interruptWhen = NULL;
    int first = 1;
    for (; first < argc; ++first) {
        if (wcscmp(argv[first], L"--set") == 0 && first + 1 < argc) {
            wchar_t* equals = wcschr(argv[++first], L'=');
            if (!equals) return 2;
            *equals = 0;
            SetEnvironmentVariableW(argv[first], equals + 1);
        } else if (wcscmp(argv[first], L"--interrupt-when") == 0 && first + 1 < argc) {
            interruptWhen = argv[++first];
        } else {
            break;
        }
    }
    if (first >= argc) {
        fprintf(stderr, "usage: console-host [--set NAME=VALUE]... [--interrupt-when FILE] PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    /* A console of our own, as a cmd window has (what Wine gave us is none). */
    FreeConsole();
    if (!AllocConsole()) {
        say("console-host: no console (%lu)\n", GetLastError());
        return 1;
    }
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                OPEN_EXISTING, 0, NULL);
    /* Wide enough that no line the programs print wraps. */
    COORD size = {400, 500};
    SetConsoleScreenBufferSize(screen, size);
    static wchar_t line[32768];
    for (int i = first; i < argc; ++i) append(line, 32768, argv[i]);
    STARTUPINFOW startup = {sizeof startup};
    PROCESS_INFORMATION child;
    if (!CreateProcessW(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &child)) {
        say("console-host: cannot start %ls (%lu)\n", argv[first], GetLastError());
        return 1;
    }
    DWORD status = 0;
    if (interruptWhen) {
        SetConsoleCtrlHandler(NULL, TRUE);
        for (int i = 0; i < 6000; ++i) {
            if (WaitForSingleObject(child.hProcess, 100) == WAIT_OBJECT_0) break;
            if (GetFileAttributesW(interruptWhen) != INVALID_FILE_ATTRIBUTES) {
                GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
                break;
            }
        }
    }
    if (WaitForSingleObject(child.hProcess, 180000) == WAIT_TIMEOUT) {
        say("console-host: %ls did not end within 180 s\n", argv[first]);
        TerminateProcess(child.hProcess, 124);
        WaitForSingleObject(child.hProcess, 5000);
    }
    GetExitCodeProcess(child.hProcess, &status);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (screen != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(screen, &info)) {
        for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
            wchar_t row[1024];
            char utf8[4096];
            DWORD got = 0;
            COORD at = {0, y};
            ReadConsoleOutputCharacterW(screen, row, info.dwSize.X < 1024 ? info.dwSize.X : 1024, at, &got);
            while (got > 0 && row[got - 1] == L' ') --got;
            row[got] = 0;
            if (!WideCharToMultiByte(CP_UTF8, 0, row, -1, utf8, sizeof utf8, NULL, NULL)) utf8[0] = 0;
            say("| %s\n", utf8);
        }
    }
    say("status %lu\n", status);
    return 0;
}
