/* A stand-in for ffmpeg.exe, which cannot be had here: programs_test.sh builds
   it as ffmpeg.exe into a folder on the PATH. Each run appends to the file
   named by FFMPEG_STANDIN_LOG its arguments as it received them (one a line,
   UTF-8), the bytes it read on standard input, and a blank line; then it
   writes those bytes' count into its last argument (the output file) and
   exits 0. */
#include <windows.h>
#include <shellapi.h>

#include <stdio.h>

int main(void) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    wchar_t logName[1024];
    if (!arguments || !GetEnvironmentVariableW(L"FFMPEG_STANDIN_LOG", logName, 1024)) return 3;
    unsigned long long bytes = 0;
    char buffer[65536];
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD got = 0;
    while (ReadFile(input, buffer, sizeof buffer, &got, NULL) && got > 0) bytes += got;
    FILE* log = _wfopen(logName, L"ab");
    if (!log) return 4;
    for (int i = 1; i < count; ++i) {
        char text[4096];
        if (!WideCharToMultiByte(CP_UTF8, 0, arguments[i], -1, text, sizeof text, NULL, NULL)) text[0] = 0;
        fprintf(log, "%s\n", text);
    }
    fprintf(log, "stdin %llu\n\n", bytes);
    fclose(log);
    FILE* out = _wfopen(arguments[count - 1], L"wb");
    if (!out) return 5;
    fprintf(out, "%llu\n", bytes);
    fclose(out);
    return 0;
}
