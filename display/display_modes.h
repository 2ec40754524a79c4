// The list of full-screen modes the screen offers, which the opening of a display
// and the settings dialog share: enumerated from the platform and matched to a
// request. Needs only the platform's mode enumeration, not a display.
#pragma once

#include "context/context.h"
#include "core/list.h"

// Refills modes with the primary screen's 16- and 32-bit modes of at least
// 320 x 240, each size and depth once, the last enumerated first. True when one
// was kept. The caller owns the items.
bool enumerateDisplayModes(OvList<OvDisplayMode>& modes);

// The item whose pixel count is nearest the request among those of the requested
// bits (over all items when none has them); the first wins a tie. Null for an
// empty list.
const OvDisplayMode* matchDisplayMode(const OvList<OvDisplayMode>& modes, const OvDisplayMode& request);
