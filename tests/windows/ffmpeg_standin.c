/* A stand-in for ffmpeg.exe, which cannot be had here: programs_test.sh builds
   it as ffmpeg.exe into a folder on the PATH. Each run appends to the file
   named by FFMPEG_STANDIN_LOG its arguments as it received them (one a line,
   UTF-8); "handles N" and a line for each of the N files, pipes and devices it
   holds besides its three standard handles and its current folder (inherited
   from the program that started it: it opens none before it looks); the bytes
   it read on standard input, and a blank line. Then it writes those bytes'
   count into its last argument (the output file) and exits 0. */
#include <windows.h>
#include <shellapi.h>

#include <stdio.h>

/* The handles of files, pipes and devices this process holds, but for its
   standard ones, as lines of text; their count into *found. */
static void otherHandles(char* text, size_t room, int* found) {
    HANDLE standard[3] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                          GetStdHandle(STD_ERROR_HANDLE)};
    size_t used = 0;
    text[0] = 0;
    *found = 0;
    for (ULONG_PTR value = 4; value < 0x10000; value += 4) {
        HANDLE handle = (HANDLE)value;
        DWORD flags = 0;
        if (handle == standard[0] || handle == standard[1] || handle == standard[2]) continue;
        if (!GetHandleInformation(handle, &flags)) continue;
        DWORD type = GetFileType(handle);
        if (type == FILE_TYPE_UNKNOWN) continue;
        /* Every process holds its current folder open. */
        BY_HANDLE_FILE_INFORMATION info;
        if (type == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            continue;
        }
        wchar_t name[1024] = L"";
        char utf8[2048] = "";
        if (type == FILE_TYPE_DISK && GetFinalPathNameByHandleW(handle, name, 1024, 0) > 0) {
            WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8, sizeof utf8, NULL, NULL);
        }
        const char* kind = type == FILE_TYPE_DISK ? "file" : type == FILE_TYPE_PIPE ? "pipe" : "device";
        int n = snprintf(text + used, room - used, "  %s %s\n", kind, utf8);
        if (n > 0 && (size_t)n < room - used) used += (size_t)n;
        ++*found;
    }
}

int main(void) {
    static char held[65536];
    int heldCount = 0;
    otherHandles(held, sizeof held, &heldCount);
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
    fprintf(log, "handles %d\n%s", heldCount, held);
    fprintf(log, "stdin %llu\n\n", bytes);
    fclose(log);
    FILE* out = _wfopen(arguments[count - 1], L"wb");
    if (!out) return 5;
    fprintf(out, "%llu\n", bytes);
    fclose(out);
    return 0;
}
