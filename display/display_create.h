// Opening a display: the settings come from the caller or from the user through
// the settings dialog; a full-screen request is fitted to a mode the screen offers.
#pragma once

#include "context/context.h"
#include "core/list.h"
#include "display/display.h"
#include "display/display_modes.h"

// Shows the settings dialog over the screen's modes; true and the settings filled
// (depth 16, stencil 0) when the user confirmed.
bool askDisplaySettings(OvDisplaySettings& settings);

// A display with a live context, window canvas and black "default" texture, or
// null after the failing step's report (none when the user cancelled). A null
// request asks the user.
IOvDisplay* createDisplay(const OvDisplaySettings* request);
