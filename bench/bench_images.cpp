// Prints figures for Saltglass's images, none of them times: each image set's
// files, and for a screen of 1280x720, 1920x1080 and 3840x2160 the size each
// image is loaded at there, whether with mipmaps, the texture memory GL holds
// for the set (every level counted) and how many texels fall on each screen
// pixel its largest quad covers, the way it is shrunk most (below 1 it would be
// drawn magnified); then the data folder's size. Runs in a headless Mesa
// context.
//   bench_images [build folder]   (default: the current folder, which holds data/)
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "demo/data.h"
#include "demo/layout.h"
#include "player/image_loading.h"

namespace {
size_t folderBytes(const std::string& folder, const char* extension) {
    size_t bytes = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (e.is_regular_file() && (!extension || e.path().extension() == extension)) bytes += e.file_size();
    }
    return bytes;
}
}  // namespace

int main(int argc, char** argv) {
    std::string build = argc > 1 ? argv[1] : ".";
    if (!std::filesystem::is_directory(build + "/data")) {
        std::fprintf(stderr, "bench_images: no %s/data folder\n", build.c_str());
        return 1;
    }
    struct Drawn {
        const char* what;
        const OvImageSet& images;
        const DemoQuadSize& quad;
    };
    const Drawn drawn[] = {{"beads", kBlobImageSet, kBlobQuad},
                           {"captions", kMemberImageSet, kCaptionQuad},
                           {"faces", kFaceImageSet, kFaceQuad},
                           {"signs", kGreetsImageSet, kSignQuad},
                           {"symbols", kSymbolImageSet, kSymbolQuad}};
    const unsigned screens[][2] = {{1280, 720}, {1920, 1080}, {3840, 2160}};

    BenchSession session;
    IOvDisplay* display = session.openDisplay(640, 480);
    std::printf("%-9s %6s %11s", "images", "filter", "file");
    for (const auto& screen : screens) std::printf(" | %4ux%-4u %9s %3s %9s %6s", screen[0], screen[1], "texture", "mip", "memory", "texels");
    std::printf("\n");
    size_t totals[3] = {0, 0, 0};
    unsigned count = 0;
    for (const Drawn& d : drawn) {
        size_t bytes[3] = {0, 0, 0};
        OvTextureSize file{0, 0}, sizes[3]{};
        unsigned flags[3] = {0, 0, 0};
        for (unsigned i = 0; i < d.images.count; ++i) {
            std::string path = build + "/" + d.images.path(i);
            IOvSurface* image = display->loadSurface(path.c_str());
            if (!image) {
                std::fprintf(stderr, "bench_images: %s does not load\n", path.c_str());
                return 1;
            }
            file = {image->getWidth(), image->getHeight()};
            delete image;
            for (int s = 0; s < 3; ++s) {
                sizes[s] = ovImageTextureSize(d.images, file.width, file.height, screens[s][0], screens[s][1]);
                flags[s] = ovImageTextureFlags(d.images, sizes[s], file.width, file.height, screens[s][0], screens[s][1]);
                // Four bytes a texel, every level down to 1 x 1 with mipmaps.
                for (unsigned w = sizes[s].width, h = sizes[s].height;; w = std::max(1u, w / 2), h = std::max(1u, h / 2)) {
                    bytes[s] += static_cast<size_t>(w) * h * 4;
                    if (!(flags[s] & OV_TEXTURE_MIPMAPS) || (w == 1 && h == 1)) break;
                }
            }
        }
        count += d.images.count;
        std::printf("%-9s %6s %5u x %-4u", d.what, d.images.nearest ? "near" : "linear", file.width, file.height);
        for (int s = 0; s < 3; ++s) {
            totals[s] += bytes[s];
            double across = d.quad.pixelsAcross(screens[s][0]), up = d.quad.pixelsUp(screens[s][1]);
            double texels = std::min(sizes[s].width / across, sizes[s].height / up);
            char texture[24];
            std::snprintf(texture, sizeof texture, "%ux%u", sizes[s].width, sizes[s].height);
            std::printf(" | %9s %9s %3s %5.1f MiB %6.2f", "", texture, flags[s] & OV_TEXTURE_MIPMAPS ? "yes" : "no",
                        bytes[s] / 1048576.0, texels);
        }
        std::printf("\n");
    }
    for (int s = 0; s < 3; ++s) {
        std::printf("texture memory, all %u images, on %ux%u: %.1f MiB\n", count, screens[s][0], screens[s][1],
                    totals[s] / 1048576.0);
    }
    std::printf("data folder: %zu bytes, of which images %zu bytes\n", folderBytes(build + "/data", nullptr),
                folderBytes(build + "/data", ".png"));
    delete display;
    return 0;
}
