/*
 * Shrinks a byte-per-component image by whole factors, averaging each block of source pixels into
 * one output pixel, component by component.
 */
#include "display/image_decode.h"

#include <algorithm>
#include <vector>

#include "display/display_local.h"

IOvSurface* shrinkSurface(IOvSurface* source, unsigned width, unsigned height) {
    unsigned w = source->getWidth(), h = source->getHeight();
    // The zero tests come first, so the remainders never divide by zero. Enlarging is refused too:
    // for 4 to 8, 4 % 8 leaves 4.
    if (source->getType() != GL_UNSIGNED_BYTE || width == 0 || height == 0 || w % width != 0 || h % height != 0) {
        return nullptr;
    }
    const unsigned fx = w / width, fy = h / height, n = bytesPerPixel(GL_UNSIGNED_BYTE, source->getFormat());
    OvSurface* shrunk = new OvSurface(width, height, GL_UNSIGNED_BYTE, source->getFormat(), source->getName());
    const unsigned char* from = static_cast<const unsigned char*>(source->lock());
    unsigned char* to = static_cast<unsigned char*>(shrunk->lock());
    // One row of sums at a time: each output row adds up fy source rows.
    const unsigned blockPixels = fx * fy;
    std::vector<unsigned> sums(static_cast<size_t>(width) * n);
    for (unsigned y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (unsigned v = 0; v < fy; ++v) {
            // Output row y covers source rows y * fy to y * fy + fy - 1: with fy 2, row 1 adds up
            // rows 2 and 3.
            const unsigned char* row = from + (static_cast<size_t>(y) * fy + v) * w * n;
            for (unsigned x = 0; x < width; ++x) {
                unsigned* sum = &sums[static_cast<size_t>(x) * n];
                const unsigned char* block = row + static_cast<size_t>(x) * fx * n;
                for (unsigned u = 0; u < fx; ++u) {
                    for (unsigned c = 0; c < n; ++c) sum[c] += block[u * n + c];
                }
            }
        }
        // Adding half the block before dividing does the rounding: four pixels summing to 42 give
        // (42 + 2) / 4 = 11, for a mean of 10.5.
        unsigned char* out = to + static_cast<size_t>(y) * width * n;
        // Rounded to the nearest value, halves up.
        for (size_t i = 0; i < sums.size(); ++i) out[i] = static_cast<unsigned char>((sums[i] + blockPixels / 2) / blockPixels);
    }
    shrunk->unlock();
    source->unlock();
    return shrunk;
}
