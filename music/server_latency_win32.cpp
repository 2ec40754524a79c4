// Windows: no sound server is asked; its latency is unknown, and the output
// counts its own buffer alone.
#include "music/server_latency.h"

double serverOutputLatency() { return -1.0; }
