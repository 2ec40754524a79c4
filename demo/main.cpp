// Saltglass: the player kit plays it (see player/player_main.h), and with
// --dev reloads these effects when saltglass-effects is rebuilt.
#include "demo/saltglass.h"
#include "player/player_main.h"

OV_DEMO(saltglassDemo)
