/* pe-resources PROGRAM.exe: what Windows reads of a program's resources, the
   way Explorer's Properties and the loader read them. Prints the version
   resource's strings ("ProductName: Saltglass", one a line, in the language
   its translation names), "version a.b.c.d" from its fixed part, then the
   application manifest (resource 1 of type RT_MANIFEST) as it is stored.
   Status 1 when the file has neither. programs_test.sh runs it under Wine. */
#include <windows.h>

#include <stdio.h>

static void print(const wchar_t* text) {
    char utf8[4096];
    if (!WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL)) utf8[0] = 0;
    printf("%s", utf8);
}

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: pe-resources PROGRAM.exe\n");
        return 2;
    }
    int found = 0;
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(argv[1], &ignored);
    void* info = size ? malloc(size) : NULL;
    if (info && GetFileVersionInfoW(argv[1], 0, size, info)) {
        struct {
            WORD language, codePage;
        }* translation = NULL;
        UINT length = 0;
        if (VerQueryValueW(info, L"\\VarFileInfo\\Translation", (void**)&translation, &length) && length >= 4) {
            static const wchar_t* names[] = {L"ProductName",  L"ProductVersion",   L"FileDescription", L"FileVersion",
                                             L"InternalName", L"OriginalFilename", L"LegalCopyright"};
            for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
                wchar_t key[128];
                wchar_t* value = NULL;
                swprintf(key, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language, translation->codePage,
                         names[i]);
                if (VerQueryValueW(info, key, (void**)&value, &length) && length > 0) {
                    print(names[i]);
                    printf(": ");
                    print(value);
                    printf("\n");
                }
            }
        }
        VS_FIXEDFILEINFO* fixed = NULL;
        if (VerQueryValueW(info, L"\\", (void**)&fixed, &length) && fixed) {
            printf("version %lu.%lu.%lu.%lu\n", fixed->dwFileVersionMS >> 16, fixed->dwFileVersionMS & 0xFFFF,
                   fixed->dwFileVersionLS >> 16, fixed->dwFileVersionLS & 0xFFFF);
            found = 1;
        }
    }
    free(info);
    HMODULE module = LoadLibraryExW(argv[1], NULL, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    HRSRC manifest = module ? FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)) : NULL;
    HGLOBAL loaded = manifest ? LoadResource(module, manifest) : NULL;
    if (loaded) {
        fwrite(LockResource(loaded), 1, SizeofResource(module, manifest), stdout);
        printf("\n");
        found = 1;
    }
    if (module) FreeLibrary(module);
    return found ? 0 : 1;
}
