// What the desktop platforms need of the system they run on, before and around
// SDL's video: one implementation per platform (desktop_posix.cpp,
// desktop_win32.cpp).
#pragma once

// Called before SDL's video starts: on Windows, registers the windows' class
// ("Olvaren OpenGL Context Window", with the program's icon resource); nothing
// elsewhere.
void prepareDesktop();
// Whether a window system is there to open windows on (on Linux: named by
// DISPLAY or WAYLAND_DISPLAY, or an SDL video driver the user chose). Asked
// before any toolkit starts, since each says its own failure in its own words.
bool hasDesktop();
