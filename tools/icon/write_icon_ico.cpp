// write_icon_ico FILE.ico: the program's icon as a Windows .ico file (16, 32, 48 and 64
// pixels, 32-bit with alpha) for the resource compiler. A build-time tool that
// runs on the build machine.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "resources/icon.h"

namespace {
const int kSizes[] = {16, 32, 48, 64};

// The icon at size x size, RGBA: each target pixel averages the source area it
// covers, colours weighted by their coverage so edges do not darken.
std::vector<unsigned char> scaled(int size) {
    const unsigned char* source = iconPixels();
    std::vector<unsigned char> out(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int x0 = x * kIconSize / size, x1 = (x + 1) * kIconSize / size;
            int y0 = y * kIconSize / size, y1 = (y + 1) * kIconSize / size;
            double sum[4] = {0, 0, 0, 0};
            int count = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const unsigned char* p = source + (sy * kIconSize + sx) * 4;
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * p[3];
                    sum[3] += p[3];
                    ++count;
                }
            }
            unsigned char* q = &out[(static_cast<size_t>(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c) q[c] = static_cast<unsigned char>(sum[3] > 0 ? sum[c] / sum[3] + 0.5 : 0);
            q[3] = static_cast<unsigned char>(sum[3] / count + 0.5);
        }
    }
    return out;
}

void put16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(value & 0xFF);
    out.push_back((value >> 8) & 0xFF);
}
void put32(std::vector<unsigned char>& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// One image: a bottom-up 32-bit BGRA bitmap of twice the height (the colour
// rows, then the 1-bit AND mask, all clear since the alpha decides).
std::vector<unsigned char> image(int size) {
    std::vector<unsigned char> pixels = scaled(size), out;
    int maskStride = ((size + 31) / 32) * 4;
    put32(out, 40);
    put32(out, size);
    put32(out, size * 2);
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, size * size * 4 + maskStride * size);
    for (int i = 0; i < 4; ++i) put32(out, 0);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const unsigned char* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
            out.push_back(p[3]);
        }
    }
    out.insert(out.end(), static_cast<size_t>(maskStride) * size, 0);
    return out;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("usage: write_icon_ico FILE.ico\n");
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "write_icon_ico: one output file expected\nusage: write_icon_ico FILE.ico\n");
        return 2;
    }
    const int count = sizeof kSizes / sizeof kSizes[0];
    std::vector<std::vector<unsigned char>> images;
    for (int size : kSizes) images.push_back(image(size));
    std::vector<unsigned char> file;
    put16(file, 0);
    put16(file, 1);  // an icon, not a cursor
    put16(file, count);
    uint32_t offset = 6 + 16 * count;
    for (int i = 0; i < count; ++i) {
        file.push_back(static_cast<unsigned char>(kSizes[i] % 256));  // 256 would be written as 0
        file.push_back(static_cast<unsigned char>(kSizes[i] % 256));
        file.push_back(0);
        file.push_back(0);
        put16(file, 1);
        put16(file, 32);
        put32(file, static_cast<uint32_t>(images[i].size()));
        put32(file, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const auto& data : images) file.insert(file.end(), data.begin(), data.end());
    FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "write_icon_ico: %s: cannot write the file\n", argv[1]);
        return 1;
    }
    return 0;
}
