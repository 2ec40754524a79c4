// A demo made from its description: its data loaded, its effect types
// registered, every effect warmed up once, its score written.
#pragma once

#include "player/description.h"

// The music, then every image set and every scene; false at the first that
// does not load (it has been reported), or at the next image once Ctrl-C or
// SIGTERM has come (nothing reported).
bool loadDemoData(const OvDemoDescription& demo);
// The display has this many layers a demo can name.
enum { kDemoLayers = 6 };
// False when a type or an attribute cannot be registered, or a type's layer is
// not one of the demo's layers.
bool registerDemoTypes(const OvDemoDescription& demo);
// False (after a report) when a cue's signal is not a byte.
bool checkDemoScore(const OvDemoDescription& demo);
// Every effect of the score once, with the notifications that change how it
// draws, drawn into the back buffer (never shown) and deleted again: what an
// effect makes on its first frames (display lists, texture uploads, and the
// software renderer's code for each new combination of GL state) is made while
// loading, not in the frame where the effect appears on the beat. GL and the
// engine's records are put back as they were.
void warmUpDemo(const OvDemoDescription& demo);
// The score into the effect manager, bound to the music's signals.
void writeDemoScore(const OvDemoDescription& demo);
