// A demo's effects as a loadable module, for the demo maker's mode: the same
// sources the program is built from, built again as <program>-effects.so (.dll
// on Windows) beside it, whose entry point (OV_DEMO's ovDemoModule) gives its
// description. The module uses the program's engine: one copy of every
// singleton. It is loaded from a copy with a unique name, so the file can be
// rebuilt while the copy is in use, and a second load of the same path is never
// the first one from the loader's cache.
#pragma once

#include <string>

struct OvDemoDescription;

class OvCodeModule {
public:
    // The module's file for a program: <program folder>/<program>-effects.so
    // (.dll); "" when the program's folder cannot be told.
    static std::string pathFor(const char* program);
    // Loads a copy of the file; null with why set (one line) when the file
    // cannot be copied or loaded, has no entry point, or was built for another
    // version of the kit. A file that changed while it was copied (a build
    // still writing it) is not loaded: null with writing set.
    static OvCodeModule* load(const std::string& path, std::string& why, bool& writing);
    // Unloads it (whatever it made must be gone by then) and removes the copy.
    ~OvCodeModule();
    OvCodeModule(const OvCodeModule&) = delete;
    OvCodeModule& operator=(const OvCodeModule&) = delete;

    const OvDemoDescription& description() const { return *demo; }

private:
    OvCodeModule() = default;

    void* handle = nullptr;
    std::string copy;  // the loaded file
    const OvDemoDescription* demo = nullptr;
};

// The loader's side of each platform: the library at path, or null with why set.
void* ovOpenLibrary(const std::string& path, std::string& why);
void* ovFindSymbol(void* library, const char* name);
void ovCloseLibrary(void* library);
// ".so" or ".dll".
const char* ovLibrarySuffix();
