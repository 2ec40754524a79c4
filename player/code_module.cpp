/*
 * Loads a demo's code from a shared library by way of a temporary copy, so the library that is
 * opened is never the file at the given path. load copies the file, opens the copy and asks its
 * entry point for the demo's description. The resulting OvCodeModule owns both the library handle
 * and the copy, and its destructor releases them.
 */
#include "player/code_module.h"

#include <cerrno>
#include <cstring>

#include "core/file_system.h"
#include "player/player_main.h"

std::string OvCodeModule::pathFor(const char* program) {
    std::string folder = programFolder();
    if (folder.empty()) return "";
    return folder + "/" + program + "-effects" + ovLibrarySuffix();
}

namespace {
// Copies from to a new temporary file; its path, or "" with why set.
std::string copyToTemporary(const std::string& from, std::string& why) {
    FILE* in = openFile(from, "rb");
    if (!in) {
        why = std::string("cannot be read (") + std::strerror(errno) + ")";
        return "";
    }
    std::string path;
    FILE* out = createTemporaryFile("olvmodule", ovLibrarySuffix(), path);
    if (!out) {
        why = std::string("cannot be copied to the temporary folder (") + std::strerror(errno) + ")";
        std::fclose(in);
        return "";
    }
    char buffer[1 << 16];
    size_t got = 0;
    bool ok = true;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) ok = ok && std::fwrite(buffer, 1, got, out) == got;
    ok = ok && !std::ferror(in);
    std::fclose(in);
    // Closed even after a failed write. Buffered bytes may reach the disk only here, so a failed
    // close counts as a failed copy.
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        why = "cannot be copied to the temporary folder";
        removeFile(path);
        return "";
    }
    return path;
}
}  // namespace

// The caller owns the module returned. writing is assigned only once the copy is made; before that
// it keeps the caller's value.
OvCodeModule* OvCodeModule::load(const std::string& path, std::string& why, bool& writing) {
    long long stamp = fileStamp(path);
    std::string copy = copyToTemporary(path, why);
    if (copy.empty()) return nullptr;
    // A stamp that changed during the copy means that the copy may mix old and new bytes.
    writing = fileStamp(path) != stamp;
    if (writing) {
        why = "is being written";
        removeFile(copy);
        return nullptr;
    }
    void* library = ovOpenLibrary(copy, why);
    if (!library) {
        removeFile(copy);
        return nullptr;
    }
    OvCodeModule* module = new OvCodeModule();
    module->handle = library;
    module->copy = copy;
    auto entry = reinterpret_cast<OvDemoModuleEntry>(ovFindSymbol(library, OV_DEMO_MODULE_ENTRY));
    if (!entry) {
        why = "has no entry point " OV_DEMO_MODULE_ENTRY " (OV_DEMO)";
    } else if (!(module->demo = entry(sizeof(OvDemoDescription)))) {
        why = "was built with another version of the kit";
    }
    // From here the destructor does the cleanup, closing the library and removing the copy.
    if (!module->demo) {
        delete module;
        return nullptr;
    }
    return module;
}

OvCodeModule::~OvCodeModule() {
    // Closed before the copy is removed, as Windows does not delete a library that is still
    // loaded.
    if (handle) ovCloseLibrary(handle);
    if (!copy.empty()) removeFile(copy);
}
