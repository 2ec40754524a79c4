// Saltglass: the player kit plays it (see player/player_main.h).
#include "demo/saltglass.h"
#include "player/player_main.h"

int main(int argc, char** argv) { return ovPlayerMain(saltglassDemo(), argc, argv); }
