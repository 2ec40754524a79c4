// The whole program of a demo made with the kit: its main is one call, which
// OV_DEMO writes from the function that describes the demo:
//   OV_DEMO(myDemo)   // int main(...) { return ovPlayerMain(myDemo(), argc, argv); }
// The command line is the player's (see playerUsage), or --capture followed by
// the capture's, which renders the demo without a window (see player/capture.h).
// The description must outlive the call.
#pragma once

#include "description.h"

// The program's exit status: 0 after a whole run, 2 for a bad command line,
// 255 for a failure (after one line on standard error or a message box).
int ovPlayerMain(const OvDemoDescription& demo, int argc, char** argv);

// The entry point of a demo's effects built as a module (see olvaren_add_demo
// and player/code_module.h): the description, or null for a kit that lays the
// description out otherwise (its size differs).
#define OV_DEMO_MODULE_ENTRY "ovDemoModule"
using OvDemoModuleEntry = const OvDemoDescription* (*)(unsigned descriptionSize);
#if defined(_WIN32)
#define OV_MODULE_EXPORT __declspec(dllexport)
#else
#define OV_MODULE_EXPORT __attribute__((visibility("default")))
#endif

// The program's main and the module's entry point, from the function that
// describes the demo (returning an OvDemoDescription or a reference to one).
// Outside any namespace.
#define OV_DEMO(describe)                                                                     \
    extern "C" OV_MODULE_EXPORT const OvDemoDescription* ovDemoModule(unsigned size) {        \
        static const OvDemoDescription demo = describe();                                     \
        return size == sizeof(OvDemoDescription) ? &demo : nullptr;                           \
    }                                                                                         \
    int main(int argc, char** argv) {                                                         \
        return ovPlayerMain(*ovDemoModule(sizeof(OvDemoDescription)), argc, argv);            \
    }
