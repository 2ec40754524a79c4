// The demo's score: every event bound to a music signal byte, in the order the
// script adds them (grouped by effect). The script writes it into the effect
// manager; the score checker reads it to test a module against it.
#pragma once

#include <vector>

struct DemoCue {
    int signal;
    int kind;  // OV_EVENT_...
    const char* effect;
    const char* type;       // create only
    const char* attribute;  // notify only
    const char* value;      // notify only
};

const std::vector<DemoCue>& demoScore();
