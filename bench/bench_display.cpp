// Prints figures for image loading: PNG decode throughput through the display's
// loader against a bare libpng read of the same files, and the time to upload
// the demo's images as textures. Runs in a headless Mesa context.
//   bench_display [data folder]   (default: data)
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"


namespace {
// Seconds on the steady clock, which does not jump when the system time is set. Only differences
// between two calls mean anything.
double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A read position in a file's bytes for readMemory(). It does not own the bytes, which must
// outlive the decode; at never passes their size.
struct Memory {
    const std::vector<unsigned char>* bytes;
    size_t at;
};

// The read callback bareDecode() gives libpng. The amount is cut to what is left: with 100 bytes,
// at 90 and 16 asked for, 10 are copied and at becomes 100.
void readMemory(png_structp png, png_bytep out, png_size_t n) {
    Memory* m = static_cast<Memory*>(png_get_io_ptr(png));
    size_t take = std::min(n, m->bytes->size() - m->at);
    std::copy_n(m->bytes->data() + m->at, take, out);
    m->at += take;
}

// The plain libpng loop: read the whole image, identity transform, from the
// file (fromMemory: from bytes already read).
size_t bareDecode(const std::string& path, const std::vector<unsigned char>& bytes, bool fromMemory) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    size_t decoded = 0;
    FILE* file = fromMemory ? nullptr : std::fopen(path.c_str(), "rb");
    Memory m{&bytes, 0};
    // libpng reports errors by jumping back here with a nonzero value. The block is then left, the
    // cleanup below still runs, and the file counts as 0 bytes.
    if (!setjmp(png_jmpbuf(png))) {
        if (file) png_init_io(png, file);
        else png_set_read_fn(png, &m, readMemory);
        png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        // The identity transform keeps the file's own pixel format, so this is the size as stored:
        // 256 x 256 in 8-bit RGBA gives 1024 * 256 = 262144 bytes.
        decoded = png_get_rowbytes(png, info) * png_get_image_height(png, info);
    }
    // Also frees the rows png_read_png() allocated, which belong to info.
    png_destroy_read_struct(&png, &info, nullptr);
    if (file) std::fclose(file);
    return decoded;
}

// A soft RGBA sprite of the given size, written to path.
void writeSprite(const std::string& path, unsigned size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(size * 4);
    for (unsigned y = 0; y < size; ++y) {
        for (unsigned x = 0; x < size; ++x) {
            row[x * 4] = static_cast<unsigned char>(x * 255 / size);
            row[x * 4 + 1] = static_cast<unsigned char>(y * 255 / size);
            row[x * 4 + 2] = static_cast<unsigned char>((x ^ y) & 255);
            // Opaque at the top left and nearly clear at the bottom right, without going below
            // zero: at size 256 the last pixel has 510 * 127 / 256 = 253, so alpha 2.
            row[x * 4 + 3] = static_cast<unsigned char>(255 - (x + y) * 127 / size);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}
}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : "data";
    std::vector<std::string> files;
    // Checked first because directory_iterator throws when the folder does not exist.
    if (std::filesystem::is_directory(folder)) {
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            if (e.path().extension() == ".png") files.push_back(e.path().string());
        }
    }
    // Stays empty when real images are found; the end of main() removes the folder only if this
    // was set.
    std::string scratch;
    if (files.empty()) {
        // No demo data here: 45 stand-in images of the demo's sizes.
        scratch = std::filesystem::temp_directory_path() / "olvaren-bench-png";
        std::filesystem::create_directories(scratch);
        for (int i = 0; i < 45; ++i) {
            std::string path = scratch + "/image" + std::to_string(i) + ".png";
            writeSprite(path, i < 13 ? 128 : 256);
            files.push_back(path);
        }
        std::printf("no %s/ folder: using 45 generated stand-in images\n", folder.c_str());
    }
    // A directory is listed in no particular order; sorting gives each run the same sequence.
    std::sort(files.begin(), files.end());

    // Must come before getStorage() and the display, which need its services. It is destroyed on
    // return, after the display has been deleted.
    BenchSession session;
    IOvDisplay* display = session.openDisplay(640, 480);

    // Read ahead of the timing, so that the from-memory loop touches no files.
    std::vector<std::vector<unsigned char>> contents;
    size_t fileBytes = 0;
    for (const std::string& f : files) {
        OvByteBuffer b;
        getStorage()->loadFile(f.c_str(), b);
        contents.emplace_back(b.data, b.data + b.size);
        fileBytes += b.size;
    }

    const int rounds = 20;
    // Summed in the first loop only. The later loops go through the same files as often, so the
    // one total serves for all three rates.
    size_t decodedBytes = 0;
    double t0 = now();
    for (int r = 0; r < rounds; ++r) {
        for (size_t i = 0; i < files.size(); ++i) decodedBytes += bareDecode(files[i], contents[i], false);
    }
    double bare = now() - t0;
    t0 = now();
    for (int r = 0; r < rounds; ++r) {
        for (size_t i = 0; i < files.size(); ++i) bareDecode(files[i], contents[i], true);
    }
    double memory = now() - t0;

    t0 = now();
    for (int r = 0; r < rounds; ++r) {
        // Deleting each surface is part of the loader's time, as freeing the rows is part of
        // bareDecode()'s.
        for (const std::string& f : files) delete display->loadSurface(f.c_str());
    }
    double ours = now() - t0;

    // Millions of bytes over all rounds. The 45 generated images make 9.24 MB a round and 184.8 MB
    // in 20; if that took 0.5 s, the rate would be 369.6 MB/s.
    double mb = decodedBytes / 1e6;
    std::printf("PNG decode, %zu files, %.1f MB of pixels per round, %d rounds\n", files.size(), mb / rounds, rounds);
    std::printf("  display loader (storage + libpng + surface): %8.1f MB/s\n", mb / ours);
    std::printf("  bare libpng read loop from the file:         %8.1f MB/s\n", mb / bare);
    std::printf("  bare libpng from memory (no file reads):     %8.1f MB/s\n", mb / memory);
    // Above 1 the display's loader is slower than the bare loop.
    std::printf("  ratio (loader time / bare file loop time):   %8.2f\n", ours / bare);

    t0 = now();
    int uploaded = 0;
    for (const std::string& f : files) {
        uploaded += display->loadTexture(f.c_str(), GL_RGBA, OV_TEXTURE_MIPMAPS) != nullptr;
    }
    // GL may still be working on the uploads when the calls return; waiting here puts that work
    // into the time.
    glFinish();
    double upload = now() - t0;
    std::printf("texture load (decode + mipmapped upload) of %d images: %.1f ms\n", uploaded, upload * 1000);

    delete display;
    if (!scratch.empty()) std::filesystem::remove_all(scratch);
    return 0;
}
