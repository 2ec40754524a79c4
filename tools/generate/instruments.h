// The demo's instruments, synthesised in code: drums at their natural rate,
// tonal instruments as looped wave tables of 256 samples per cycle, and a
// looped noise the patterns sweep upwards for the build-up. Each sits at its own
// place in the stereo field (the hats and cymbals right, the plucks left).
#pragma once

#include "tools/xm/xm_writer.h"

enum Instrument {
    KICK = 1, SNARE, HAT, OPEN_HAT, CRASH, BASS, PAD, LEAD, ORGAN, PLUCK, RISER,
};

std::vector<XmInstrument> makeInstruments();
