// A demo made from its description: its data loaded, its effect types
// registered, every effect warmed up once, its score written.
#pragma once

#include <string>

#include "player/description.h"
#include "player/image_loading.h"

// The music, then every image set (each image at the size the picture in use
// needs, decoded on every processor) and every scene; false at the first that
// does not load (it has been reported), or once Ctrl-C or SIGTERM has come or
// progress says stop (nothing reported). Progress is told the bytes of the
// files loaded so far, of demoDataBytes in all.
bool loadDemoData(const OvDemoDescription& demo, const OvLoadProgress& progress = {});
unsigned long long demoDataBytes(const OvDemoDescription& demo);
// The display has this many layers a demo can name.
enum { kDemoLayers = 6 };
// False when a type or an attribute cannot be registered, or a type's layer is
// not one of the demo's layers.
bool registerDemoTypes(const OvDemoDescription& demo);
// False (after a report) when a cue's signal is not a byte.
bool checkDemoScore(const OvDemoDescription& demo);
// Every effect of the score once, with the notifications that change how it
// draws, drawn into the back buffer (never shown) and deleted again: what an
// effect makes on its first frames (display lists, texture uploads, and the
// software renderer's code for each new combination of GL state) is made while
// loading, not in the frame where the effect appears on the beat. GL and the
// engine's records are put back as they were.
// False when an effect of the score could not be made (it has been reported).
bool warmUpDemo(const OvDemoDescription& demo);
// The score into the effect manager, bound to the music's signals.
void writeDemoScore(const OvDemoDescription& demo);

// The effect types, score and set-up of demo `to` in place of those of `from`
// (the demo's code was rebuilt), tried first: every effect and type goes, the
// new types are registered, the score checked, the images and scenes the new
// data list adds are loaded, and each effect the score creates is made and
// drawn once (the warm-up). When anything fails, `from`'s types and score are
// back and why holds the first report (one line); nothing is shown meanwhile.
// The effects of the score are made again by a seek afterwards.
bool swapDemoCode(const OvDemoDescription& from, const OvDemoDescription& to, std::string& why);
// How many reports the tries of new code kept from the user (the demo maker
// reads them in the overlay): not failures of the run.
int quietDemoReports();
