// The demo's instruments, synthesised in code: drums at their natural rate, and
// tonal instruments as looped wave tables of 256 samples per cycle.
#pragma once

#include "tools/xm/xm_writer.h"

enum Instrument {
    KICK = 1, SNARE, HAT, OPEN_HAT, CRASH, BASS, PAD, LEAD, ORGAN, PLUCK,
};

std::vector<XmInstrument> makeInstruments();
