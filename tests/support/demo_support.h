// The demo opened headless on its generated data: error reporter, storage,
// server and system, a 640 x 480 display in a Mesa context, the effect manager,
// the engine and the application set up (music not playing, manual output).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "player/player_app.h"
#include "system/run_clock.h"
#include "demo/effects.h"
#include "tests/support/test_support.h"

class DemoTest : public ::testing::Test {
protected:
    // Starts the system and opens Saltglass.
    void SetUp() override;
    void TearDown() override;
    // The system without a demo, then a demo opened on it (null after a report).
    bool startSystem();
    OvPlayerApp* open(const OvDemoDescription& demo);
    // Creates an effect of the score's kind by name and type.
    OvEffectObject* create(const char* name, const char* type);
    // Draws one frame the way the application does (without ending it).
    void drawFrame();
    std::array<unsigned char, 3> pixel(int x, int y);
    // True when some pixel of the rectangle differs from colour by more than 24.
    bool differsIn(int x0, int y0, int x1, int y1, std::array<unsigned char, 3> colour);
    void saveFrame(const std::string& name);

    ErrorCapture errors;
    // The run's clock reads this in real time (null: the counter); set it
    // before SetUp.
    IOvClockSource* realTime = nullptr;
    std::unique_ptr<OvRunClock> clock;
    OvPlayerApp* app = nullptr;
    std::string oldFolder;
};

// The build folder, which holds data/.
std::string buildFolder();
