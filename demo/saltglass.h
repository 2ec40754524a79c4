// Saltglass as the player kit sees it: its names, its data, its nine effect
// types and its score.
#pragma once

#include "player/description.h"

const OvDemoDescription& saltglassDemo();
