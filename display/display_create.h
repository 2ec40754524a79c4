// Opening a display: the settings come from the caller or from the user through
// the settings dialog; a full-screen request is fitted to a mode the screen offers.
#pragma once

#include "context/context.h"
#include "core/list.h"
#include "display/display.h"

// Refills modes with the primary screen's 16- and 32-bit modes of at least
// 320 x 240, each size and depth once, the last enumerated first. True when one
// was kept. The caller owns the items.
bool enumerateDisplayModes(OvList<OvDisplayMode>& modes);

// The item whose pixel count is nearest the request among those of the requested
// bits (over all items when none has them); the first wins a tie. Null for an
// empty list.
const OvDisplayMode* matchDisplayMode(const OvList<OvDisplayMode>& modes, const OvDisplayMode& request);

// Shows the settings dialog over the screen's modes; true and the settings filled
// (depth 16, stencil 0) when the user confirmed.
bool askDisplaySettings(OvDisplaySettings& settings);

// A display with a live context, window canvas and black "default" texture, or
// null after the failing step's report (none when the user cancelled). A null
// request asks the user.
IOvDisplay* createDisplay(const OvDisplaySettings* request);
