// The demo's application object and its run sequence: the script loads every
// image, scene and the music, registers the nine effect types, creates the
// background and writes the whole score, bound to the music's signals.
#pragma once

#include "context/context.h"
#include "demo/frame_stats.h"
#include "system/application.h"

class DemoApp : public OvApplication {
public:
    // Every resource loaded and the score in place; false at the first failure
    // (the failing component has reported).
    bool setup();
    bool update(float seconds) override;
    // Begins the canvas, draws layers 1 to 6, ends the canvas (ending the frame).
    // Nothing at all while drawing is off.
    bool render(IOvCanvas* canvas) override;
    // Off while a seek replays the demo to a later moment: frames are updated,
    // not drawn (no effect keeps state in its drawing).
    void setDrawing(bool on) { drawing = on; }
    // Each frame drawn is timed into stats (not owned; null: none).
    void setStats(DemoFrameStats* record) { stats = record; }

private:
    bool drawing = true;
    DemoFrameStats* stats = nullptr;
};

// Everything before the music starts: the display (null settings ask the user),
// the title, effects and engine, and the application set up. Null after the
// failing component's report (none when the user cancelled).
DemoApp* openDemo(const OvDisplaySettings* settings);
// The display (null settings ask the user), then the run from the start or from
// second from (see DemoSeek). 0 after a complete run, -1 when anything before the
// run failed or the user cancelled, 2 (after a line on standard error) when from
// is past the end.
// Frames drawn are timed into stats when given.
int runDemo(const OvDisplaySettings* settings = nullptr, double from = 0, DemoFrameStats* stats = nullptr);
