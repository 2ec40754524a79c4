/*
 * Builds the whole player without a window for the demo tests and reads its frames back from
 * OpenGL. Platform and audio output are chosen first, then storage, server, system and clock are
 * made, and a demo is opened on top; TearDown takes the demo away before what it stands on. The
 * pixel functions read whatever the current context's frame buffer holds, so a frame has to be
 * drawn before them.
 */
#include "tests/support/demo_support.h"

#include <GL/gl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "context/platform.h"
#include "demo/saltglass.h"
#include "core/server.h"
#include "music/music.h"
#include "storage/storage.h"
#include "system/system.h"
#include "tests/support/gl_support.h"
#include "pngwrite/png_write.h"

std::string buildFolder() { return OV_BUILD_DIR; }

void DemoTest::SetUp() {
    ASSERT_TRUE(startSystem());
    app = open(saltglassDemo());
    ASSERT_NE(app, nullptr) << errors.logText();
    // Boxes shown while opening are dropped, so a test sees those it causes itself.
    errors.clearBoxes();
}

bool DemoTest::startSystem() {
    char here[4096];
    // Kept before the change of folder, because TearDown goes back to it; googletest runs TearDown
    // even when SetUp has failed.
    oldFolder = getcwd(here, sizeof here) ? here : ".";
    if (chdir(OV_BUILD_DIR) != 0) return false;
    setPlatform(getHeadlessPlatform());
    setAudioOutput(OV_AUDIO_MANUAL);
    if (!createStorage(nullptr) || !createServer() || !createSystem()) return false;
    clock = std::make_unique<OvRunClock>(realTime);
    clock->install();
    return true;
}

// Needs the clock made by startSystem. The result is not stored in app, so a caller that wants
// TearDown to delete it has to put it there.
OvPlayerApp* DemoTest::open(const OvDemoDescription& demo) {
    OvDisplaySettings settings = windowedSettings(640, 480);
    return openPlayer(demo, *clock, &settings);
}

void DemoTest::TearDown() {
    delete app;
    app = nullptr;
    destroySystem();
    destroyServer();
    destroyStorage();
    setAudioOutput(OV_AUDIO_DEVICE);
    setPlatform(nullptr);
    // The clock outlives the application and the system, which were given it to read.
    clock.reset();
    if (!oldFolder.empty()) chdir(oldFolder.c_str());
}

OvEffectObject* DemoTest::create(const char* name, const char* type) {
    return getSystem()->getEffect()->createEffect(name, type, 0);
}

void DemoTest::drawFrame() {
    IOvCanvas* canvas = ovDisplay()->getContextCanvas();
    canvas->begin();
    ovDisplay()->renderLayers(canvas, 0);
}

std::array<unsigned char, 3> DemoTest::pixel(int x, int y) {
    std::array<unsigned char, 3> rgb{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

bool DemoTest::differsIn(int x0, int y0, int x1, int y1, std::array<unsigned char, 3> colour) {
    int w = x1 - x0, h = y1 - y0;
    std::vector<unsigned char> rgb(static_cast<size_t>(w * h * 3));
    // Rows are packed without gaps. With OpenGL's default of 4, a row 5 pixels wide would take 16
    // bytes instead of 15 and the read would run past the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    for (size_t i = 0; i < rgb.size(); i += 3) {
        // The three channel differences are added up: 10 + 10 + 4 = 24 still counts as the same
        // colour, 10 + 10 + 5 does not. x1 and y1 lie outside the rectangle.
        int d = std::abs(rgb[i] - colour[0]) + std::abs(rgb[i + 1] - colour[1]) + std::abs(rgb[i + 2] - colour[2]);
        if (d > 24) return true;
    }
    return false;
}

void DemoTest::saveFrame(const std::string& name) {
    std::vector<unsigned char> rows(640 * 480 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    std::string dir = std::string(OV_BUILD_DIR) + "/test-frames";
    // The result is not looked at, since the folder may exist from an earlier frame.
    mkdir(dir.c_str(), 0777);
    PngImage image;
    image.width = 640;
    image.height = 480;
    image.colorType = 2;
    image.rows = rows.data();
    // glReadPixels returns the bottom row first, while a PNG file starts at the top.
    image.bottomUp = true;
    writePngFile(dir + "/" + name + ".png", image);
}
