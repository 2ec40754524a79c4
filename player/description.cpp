/*
 * Derives image paths, scene names and the capture command from the description's plain fields.
 */
#include "player/description.h"

#include <algorithm>
#include <cstdio>

std::string OvImageSet::path(unsigned i) const {
    char text[256];
    std::snprintf(text, sizeof text, pattern, i);
    return text;
}

std::vector<std::string> OvDemoDescription::sceneNames() const {
    std::vector<std::string> names = {"black"};
    for (const OvCue& cue : score) {
        // A name created twice keeps its first place: creates of a, b, a give black, a, b.
        if (cue.kind != OV_EVENT_CREATE || std::find(names.begin(), names.end(), cue.effect) != names.end()) continue;
        names.push_back(cue.effect);
    }
    return names;
}

std::string OvDemoDescription::captureName() const {
    return captureProgram ? captureProgram : std::string(program) + " --capture";
}
