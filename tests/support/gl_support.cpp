#include "tests/support/gl_support.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "context/platform.h"
#include "core/server.h"
#include "display/display_create.h"
#include "storage/storage.h"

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
    closeDisplay();
    OvDisplaySettings settings;
    settings.width = w;
    settings.height = h;
    settings.bitsPerPixel = 32;
    settings.windowed = true;
    settings.depthBits = 16;
    display = createDisplay(&settings);
    width = w;
    height = h;
    return display;
}

void HeadlessDisplayTest::closeDisplay() {
    delete display;
    display = nullptr;
}

std::array<unsigned char, 4> HeadlessDisplayTest::pixel(int x, int y) {
    std::array<unsigned char, 4> rgba{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

void HeadlessDisplayTest::saveFrame(const std::string& path) {
    std::vector<unsigned char> rows(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE,
                 rows.data());
    std::vector<unsigned char> flipped(rows.size());
    for (unsigned y = 0; y < height; ++y) {
        std::copy_n(rows.data() + (height - 1 - y) * width * 4, width * 4, flipped.data() + y * width * 4);
    }
    writePng(path, width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, flipped.data());
}

bool writePng(const std::string& path, unsigned width, unsigned height, int colorType, int bitDepth,
              const unsigned char* rows, const unsigned char* palette, int paletteSize) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, bitDepth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (palette) png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(palette), paletteSize);
    png_write_info(png, info);
    int channels = colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                   : colorType == PNG_COLOR_TYPE_RGB     ? 3
                   : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                             : 1;
    size_t rowBytes = (static_cast<size_t>(width) * channels * bitDepth + 7) / 8;
    for (unsigned y = 0; y < height; ++y) png_write_row(png, rows + y * rowBytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}
