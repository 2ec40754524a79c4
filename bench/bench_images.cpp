// Prints figures for Saltglass's images, none of them times: each image set's
// pixels, the texture memory GL holds for it (every mipmap level counted), and
// how many of its texels fall on each screen pixel its quad covers at full HD
// and at 4K (below 1 the image is drawn magnified); then the data folder's size.
// Runs in a headless Mesa context.
//   bench_images [build folder]   (default: the current folder, which holds data/)
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "demo/data.h"
#include "demo/layout.h"

namespace {
// The bytes GL keeps for the bound texture, over all its levels.
size_t boundTextureBytes() {
    size_t bytes = 0;
    for (GLint level = 0;; ++level) {
        GLint w = 0, h = 0, bits = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        if (w == 0 || h == 0) break;
        for (GLenum size : {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE, GL_TEXTURE_ALPHA_SIZE}) {
            GLint b = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, size, &b);
            bits += b;
        }
        bytes += static_cast<size_t>(w) * h * bits / 8;
    }
    return bytes;
}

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
    const unsigned screens[][2] = {{1920, 1080}, {3840, 2160}};

    BenchSession session;
    IOvDisplay* display = session.openDisplay(640, 480);
    // Each screen's column: the pixels the largest quad covers across and up,
    // then the texels on each of them the way the image is stretched most.
    std::printf("%-9s %6s %11s %7s %12s %20s %20s\n", "images", "filter", "texture", "mipmaps", "GL memory",
                "on 1920x1080", "on 3840x2160");
    size_t total = 0;
    unsigned count = 0;
    for (const Drawn& d : drawn) {
        size_t bytes = 0;
        unsigned width = 0, height = 0;
        for (unsigned i = 0; i < d.images.count; ++i) {
            std::string path = build + "/" + d.images.path(i);
            IOvTexture* texture = display->loadTexture(path.c_str(), GL_RGBA, d.images.flags);
            if (!texture) {
                std::fprintf(stderr, "bench_images: %s does not load\n", path.c_str());
                return 1;
            }
            texture->bind();
            bytes += boundTextureBytes();
            width = texture->getWidth();
            height = texture->getHeight();
            delete texture;
        }
        total += bytes;
        count += d.images.count;
        char texture[32], covers[2][48];
        std::snprintf(texture, sizeof texture, "%u x %u", width, height);
        for (int s = 0; s < 2; ++s) {
            double across = d.quad.pixelsAcross(screens[s][0]), up = d.quad.pixelsUp(screens[s][1]);
            double texels = std::min(width / across, height / up);
            std::snprintf(covers[s], sizeof covers[s], "%4.0f x %-4.0f %5.2f", across, up, texels);
        }
        std::printf("%-9s %6s %11s %7s %8.1f MiB %20s %20s\n", d.what, d.images.nearest ? "near" : "linear", texture,
                    d.images.flags & OV_TEXTURE_MIPMAPS ? "yes" : "no", bytes / 1048576.0, covers[0], covers[1]);
    }
    std::printf("texture memory, all %u images: %.1f MiB (%zu bytes)\n", count, total / 1048576.0, total);
    std::printf("data folder: %zu bytes, of which images %zu bytes\n", folderBytes(build + "/data", nullptr),
                folderBytes(build + "/data", ".png"));
    delete display;
    return 0;
}
