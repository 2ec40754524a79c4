// Loading a module on Windows: LoadLibraryW on the UTF-16 path; Windows keeps a
// loaded DLL's file locked, which is why the module is loaded from a copy.
#include <windows.h>

#include "core/text_win32.h"
#include "player/code_module.h"

void* ovOpenLibrary(const std::string& path, std::string& why) {
    HMODULE library = LoadLibraryW(widen(path.c_str()).c_str());
    if (!library) why = "cannot be loaded (error " + std::to_string(GetLastError()) + ")";
    return reinterpret_cast<void*>(library);
}

void* ovFindSymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void ovCloseLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

const char* ovLibrarySuffix() { return ".dll"; }
