// The demo's score: every event bound to a music signal byte, in the order the
// script adds them (grouped by effect). The script writes it into the effect
// manager; the score checker reads it to test a module against it.
#pragma once

#include <vector>

#include "player/description.h"

const std::vector<OvCue>& demoScore();
