// What a demo tells the player kit about itself: its names, its data files, its
// effect types and its score. From this the kit loads the demo, warms it up,
// writes the score into the effect manager and plays it, with the player's
// command line, the demo maker's mode, --stats and the capture.
#pragma once

#include <string>
#include <vector>

#include "../system/effect.h"
#include "demo_effect.h"

// One event of the score, bound to a music signal byte (a Zxx command's value).
// Written with the helpers below, which read as the score does.
struct OvCue {
    int signal;
    int kind;  // OV_EVENT_...
    const char* effect = nullptr;
    const char* type = nullptr;       // create only
    const char* attribute = nullptr;  // notify only
    const char* value = nullptr;      // notify only
};

// The cues of a score, the signal written as in the tracker: Z1F is 0x1F.
// On the signal the demo ends:
constexpr OvCue ovQuitOn(int signal) { return {signal, OV_EVENT_QUIT}; }
// the effect `effect` of the type `type` is made:
constexpr OvCue ovCreateOn(int signal, const char* effect, const char* type) {
    return {signal, OV_EVENT_CREATE, effect, type};
}
// the effect goes:
constexpr OvCue ovDeleteOn(int signal, const char* effect) { return {signal, OV_EVENT_DELETE, effect}; }
// the effect is told the value of one of its attributes:
constexpr OvCue ovNotifyOn(int signal, const char* effect, const char* attribute, const char* value = "") {
    return {signal, OV_EVENT_NOTIFY, effect, nullptr, attribute, value};
}

// Images "data/..." made from pattern with i below count, each loaded with
// flags as GL_RGBA; nearest keeps them pixel-sharp. {"data/logo.png"} is one
// image as it is.
struct OvImageSet {
    const char* pattern;  // a printf pattern with one %u when count is above 1
    unsigned count = 1;
    unsigned flags = 0;  // OV_TEXTURE_...
    bool nearest = false;
    // The share of the screen, across and up, that the largest quad the set is
    // drawn on covers (0 when not said). The images are then made for the
    // largest screen the demo is drawn on, and each is loaded at the power of
    // two at or above the pixels that quad covers on the screen in use, never
    // below one texel a pixel nor above its file's own size.
    float screenAcross = 0, screenUp = 0;
    std::string path(unsigned i) const;
};

// An effect type of the demo: its name, the layer its effects are drawn in (one
// of the description's layers), its attributes (notify() tells them apart by
// OvDemoEffect::attributeId) and how it is made: ovMakeEffectType<T>.
struct OvEffectKind {
    const char* name;
    const char* layer;
    std::vector<const char*> attributes;
    OvEffectType* (*make)(const char* name, int layer);
};
template <class T> OvEffectType* ovMakeEffectType(const char* name, int layer) {
    return new OvDemoEffectType<T>(name, layer);
}

struct OvDemoDescription {
    const char* program = "demo";  // in messages, and the installed data folder share/<program>
    const char* title = "Demo";    // the window's title
    // The picture while the data loads: the title and a bar on the background
    // colour, the bar and the letters in the other (red, green, blue, 0 to 1).
    float loadingBackground[3] = {0, 0, 0};
    float loadingColour[3] = {1, 1, 1};
    const char* version = "0";
    // The demo's own capture program, when it has one ("saltglass-capture");
    // null: the capture is "<program> --capture".
    const char* captureProgram = nullptr;
    const char* music = nullptr;  // "data/...": every demo has music, its marks drive the score
    std::vector<OvImageSet> images;
    std::vector<const char*> scenes;  // 3DS files, loaded in this order
    // The display layers effects are drawn in, named, first drawn first (at most
    // six).
    std::vector<const char*> layers;
    std::vector<OvEffectKind> types;
    std::vector<OvCue> score;
    // The effect that lives throughout the run (the background), made before
    // the score starts: its name and type (null: the type of that name).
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
    // The background's type: backgroundType, else the background's own name.
    const char* backgroundTypeName() const { return backgroundType ? backgroundType : background; }
};
