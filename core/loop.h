// The program's only loop while the demo runs: each pass empties the window
// system's event queue, has the server deliver its posted messages, then drives
// one frame. It never blocks.
#pragma once

union SDL_Event;

// Runs until quitMessageLoop was called. Each pass sends OV_MSG_IDLE to the
// server, then OV_MSG_IDLE to target (or OV_MSG_LOOP_END in the last pass);
// target 0 sends nothing to an object.
void runMessageLoop(int target);
// Queues the loop's quit event; the loop ends in its next pass.
void quitMessageLoop();
// One pass over the waiting window-system events, each handed to the hooks;
// true when the loop's quit event was among them.
bool pumpWindowEvents();

// Called at the start of every pass, before the events are taken; the capture
// tool steps its virtual clock and the music here. Null removes it.
using OvLoopHook = void (*)(void* user);
void setLoopHook(OvLoopHook hook, void* user);

// The window layer receives every window-system event through a hook (the quit
// event of quitMessageLoop is the loop's own and reaches no hook).
using OvEventHook = void (*)(const SDL_Event& event, void* user);
void addEventHook(OvEventHook hook, void* user);
void removeEventHook(OvEventHook hook, void* user);
