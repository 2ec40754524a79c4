/*
 * Gives tests a display without a window and writes what it shows to PNG files. SetUp picks the
 * headless platform before anything is created, and TearDown deletes the display while server and
 * storage still exist. A test may reopen the display at another size; the size kept here is what
 * saveFrame reads back.
 */
#include "tests/support/gl_support.h"


#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <cstdio>
#include <vector>

#include "context/platform.h"
#include "core/server.h"
#include "display/display_create.h"
#include "storage/storage.h"
#include "pngwrite/png_write.h"

#if defined(__linux__)
namespace {
// Mesa's EGL library stays loaded to the very end of the process: unloaded by
// the GL dispatch library's exit handlers, it would leave its thread-local
// storage freed where the leak checker's tracer reads it at exit (and crashes).
const bool gEglKept = dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE) != nullptr;
}  // namespace
#endif

void HeadlessDisplayTest::SetUp() {
    setPlatform(getHeadlessPlatform());
    ASSERT_TRUE(createStorage(nullptr));
    ASSERT_TRUE(createServer());
    ASSERT_NE(openDisplay(640, 480), nullptr);
    errors.clearBoxes();  // the software-renderer question
}

void HeadlessDisplayTest::TearDown() {
    closeDisplay();
    destroyServer();
    destroyStorage();
    setPlatform(nullptr);
}

IOvDisplay* HeadlessDisplayTest::openDisplay(unsigned w, unsigned h) {
    // The old display goes before the new one is made, so two never exist together through this
    // fixture. A pointer from an earlier call is invalid afterwards.
    closeDisplay();
    OvDisplaySettings settings = windowedSettings(w, h);
    display = createDisplay(&settings);
    // Stored even when createDisplay returned null, so callers test the returned pointer, not the
    // size.
    width = w;
    height = h;
    return display;
}

void HeadlessDisplayTest::closeDisplay() {
    delete display;
    // Cleared so that a second close, such as TearDown after a test's own, deletes nothing.
    display = nullptr;
}

std::array<unsigned char, 4> HeadlessDisplayTest::pixel(int x, int y) {
    std::array<unsigned char, 4> rgba{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

void HeadlessDisplayTest::saveFrame(const std::string& path) {
    // The cast comes first so that the whole product is worked out in size_t: 640 x 480 x 4 is
    // 1,228,800 bytes.
    std::vector<unsigned char> rows(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE,
                 rows.data());
    PngImage image;
    image.width = width;
    image.height = height;
    image.rows = rows.data();
    // OpenGL hands over the bottom row first; without this the picture would be upside down.
    image.bottomUp = true;
    writePngFile(path, image);
}

bool writePng(const std::string& path, unsigned width, unsigned height, int colorType, int bitDepth,
              const unsigned char* rows, const unsigned char* palette, int paletteSize) {
    PngImage image;
    image.width = width;
    image.height = height;
    image.colorType = colorType;
    image.bitDepth = bitDepth;
    // Only the pointers are stored, so rows and palette have to stay valid until writePngFile
    // returns.
    image.rows = rows;
    image.palette = palette;
    image.paletteSize = paletteSize;
    return writePngFile(path, image);
}
