// The desktop on Windows: the windows' own class, registered through SDL so that
// SDL's windows use it.
#include "context/desktop.h"

#include <windows.h>

#include <SDL.h>

#include "resources/resource_ids.h"

#define OV_STRING(x) #x
#define OV_NUMBER(x) OV_STRING(x)

void prepareDesktop() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // The class's large and small icons: the program's icon resource.
    SDL_SetHint(SDL_HINT_WINDOWS_INTRESOURCE_ICON, OV_NUMBER(OV_RESOURCE_ICON));
    SDL_SetHint(SDL_HINT_WINDOWS_INTRESOURCE_ICON_SMALL, OV_NUMBER(OV_RESOURCE_ICON));
    SDL_RegisterApp(const_cast<char*>("Olvaren OpenGL Context Window"), 0, GetModuleHandleW(nullptr));
}

// A Windows session always has a desktop to show windows on.
bool hasDesktop() { return true; }
