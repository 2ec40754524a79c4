// Where no sound server can be asked, its latency is not known.
#include "music/server_latency.h"

double serverOutputLatency() { return -1.0; }
