/*
 * Encodes pixels held in memory as a PNG file through libpng, one row at a time, with a single
 * cleanup path for libpng's errors.
 */
#include "pngwrite/png_write.h"

#include <png.h>

#include <cstdio>

#include "core/file_system.h"

bool writePngFile(const std::string& path, const PngImage& image) {
    FILE* file = openFile(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng signals an error by jumping back to this point, so a failure in a call below ends
    // here and returns false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, image.compression);
    if (image.upFilterOnly) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (image.palette) png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(image.palette), image.paletteSize);
    png_write_info(png, info);
    int channels = image.colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                   : image.colorType == PNG_COLOR_TYPE_RGB      ? 3
                   : image.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                  : 1;
    // Rounded up to whole bytes: 5 palette pixels of 4 bits give (20 + 7) / 8 = 3. No byte swap is
    // requested, so 16-bit samples must come high byte first.
    size_t rowBytes = (static_cast<size_t>(image.width) * channels * image.bitDepth + 7) / 8;
    for (unsigned y = 0; y < image.height; ++y) {
        unsigned row = image.bottomUp ? image.height - 1 - y : y;
        png_write_row(png, image.rows + row * rowBytes);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a full disk may show up only here.
    return std::fclose(file) == 0;
}
