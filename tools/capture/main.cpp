// saltglass-capture: the kit's capture of Saltglass (see player/capture.h).
#include "demo/saltglass.h"
#include "player/capture.h"

int main(int argc, char** argv) { return ovCaptureMain(saltglassDemo(), "saltglass-capture", argc, argv); }
