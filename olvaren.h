// Olvaren: the one include of a demo made with the player kit. It gives the
// description (player/description.h), the effect base and the display and
// engine it draws with (player/demo_effect.h), the player's main
// (player/player_main.h), textures and canvases (display/display.h), meshes,
// lights and materials (engine/engine.h), particles (engine/particles.h), the
// projection helpers (display/projection.h), the system (system/system.h),
// OpenGL 1.x and GLU.
//   #include <olvaren/olvaren.h>
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include "core/string.h"
#include "display/display.h"
#include "display/projection.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "player/demo_effect.h"
#include "player/description.h"
#include "player/player_main.h"
#include "system/system.h"
