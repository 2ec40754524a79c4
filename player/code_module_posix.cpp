// Loading a module on POSIX: dlopen with every symbol bound at once (a missing
// one is a refusal, not a crash later), its own symbols kept to itself.
#include <dlfcn.h>

#include "player/code_module.h"

void* ovOpenLibrary(const std::string& path, std::string& why) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        why = error ? error : "cannot be loaded";
    }
    return library;
}

void* ovFindSymbol(void* library, const char* name) { return dlsym(library, name); }

void ovCloseLibrary(void* library) { dlclose(library); }

const char* ovLibrarySuffix() { return ".so"; }
