// What a demo tells the player kit about itself: its names, its data files, its
// effect types and its score. From this the kit loads the demo, warms it up,
// writes the score into the effect manager and plays it, with the player's
// command line, the demo maker's mode, --stats and the capture.
#pragma once

#include <string>
#include <vector>

#include "system/effect.h"

// One event of the score, bound to a music signal byte (a Zxx command's value).
struct OvCue {
    int signal;
    int kind;  // OV_EVENT_...
    const char* effect;
    const char* type;       // create only
    const char* attribute;  // notify only
    const char* value;      // notify only
};

// Images "data/..." made from pattern with i below count, each loaded with
// flags as GL_RGBA; nearest keeps them pixel-sharp.
struct OvImageSet {
    const char* pattern;  // a printf pattern with one %u
    unsigned count;
    unsigned flags;  // OV_TEXTURE_...
    bool nearest;
    std::string path(unsigned i) const;
};

// An effect type of the script: its name, its attributes (ids 1000, 1001, ...
// in this order) and how it is made.
struct OvEffectKind {
    const char* name;
    std::vector<const char*> attributes;
    OvEffectType* (*make)(const char* name);
};
template <class T> OvEffectType* ovMakeEffectType(const char* name) { return new OvEffectTemplate<T>(name); }

struct OvDemoDescription {
    const char* program = "demo";  // in messages, and the installed data folder share/<program>
    const char* title = "Demo";    // the window's title
    const char* version = "0";
    // The demo's own capture program, when it has one ("saltglass-capture");
    // null: the capture is "<program> --capture".
    const char* captureProgram = nullptr;
    const char* music = nullptr;  // "data/...": every demo has music, its marks drive the score
    std::vector<OvImageSet> images;
    std::vector<const char*> scenes;  // 3DS files, loaded in this order
    std::vector<OvEffectKind> types;
    std::vector<OvCue> score;
    // The effect that lives throughout the run (the background), made before
    // the score starts: its name and type.
    const char* background = nullptr;
    const char* backgroundType = nullptr;
    // The demo's own GL set-up once everything is loaded (its projection, say);
    // null for none.
    void (*prepare)() = nullptr;

    // The scenes of the run for --stats and the overlay: "black" (nothing but the
    // background), then each effect the score creates, in the order of the score.
    std::vector<std::string> sceneNames() const;
    // The capture as the user starts it: captureProgram, else "<program> --capture".
    std::string captureName() const;
};
