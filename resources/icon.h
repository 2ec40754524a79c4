// The program's icon: a 64 x 64 RGBA picture of a salt crystal behind glass,
// drawn in code once and kept for the whole run.
#pragma once

enum { kIconSize = 64 };

// kIconSize * kIconSize pixels, RGBA, top row first.
const unsigned char* iconPixels();
