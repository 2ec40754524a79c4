// toolchain-smoke: proves the Windows build's libraries link statically and work
// under Wine: SDL2 with an OpenGL 1.1 window (a display list, GLU), libpng
// round-tripping an image encoded on a std::thread, lib3ds, and libopenmpt playing
// a module made in memory. Prints what it found, draws until Escape, exits 0; any
// check that fails prints why and exits 1.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_opengl.h>
#include <GL/glu.h>
#include <lib3ds/file.h>
#include <lib3ds/mesh.h>
#include <libopenmpt/libopenmpt.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "music/music.h"

namespace {
// Returns main's failure status, so that a check can print and leave in one statement. Whatever is
// open by then goes with the process.
int fail(const char* what) {
    std::printf("FAIL %s\n", what);
    return 1;
}

// libpng calls this with successive pieces of the file; the pointer it hands back is the vector
// given to png_set_write_fn.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Returns the whole PNG file in memory, or an empty vector on an error, which main takes as a
// failed round trip. Rows are tightly packed RGB, width * 3 bytes each.
std::vector<unsigned char> encodePng(const unsigned char* rgb, int width, int height) {
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so this stands before the calls that write.
    // The error path returns a fresh empty vector, never a half-written one.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(rgb + y * width * 3));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool decodedMatches(const std::vector<unsigned char>& file, const unsigned char* rgb, int width, int height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
    // The format is chosen after the header is read and before the size is computed, because
    // PNG_IMAGE_SIZE depends on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
    // The dimensions are compared first: with them equal, memcmp cannot read past the end of rgb.
    return static_cast<int>(image.width) == width && static_cast<int>(image.height) == height &&
           std::memcmp(pixels.data(), rgb, pixels.size()) == 0;
}

// A 4-channel ProTracker module: one order, one empty pattern (64 rows).
std::vector<unsigned char> emptyModule() {
    // The header is 1084 bytes, ending in the four-letter tag at 1080. The pattern is 64 rows of 4
    // channels at 4 bytes a cell, 1024 bytes. The zeros left in the order table make the one order
    // play pattern 0.
    std::vector<unsigned char> mod(1084 + 1024, 0);
    std::memcpy(mod.data(), "smoke", 5);
    mod[950] = 1;  // song length
    mod[951] = 127;
    std::memcpy(mod.data() + 1080, "M.K.", 4);
    return mod;
}
}  // namespace

int main(int, char**) {
    // With SDL_MAIN_HANDLED the program keeps its own main, and SDL has to be told so before
    // SDL_Init.
    SDL_SetMainReady();
    // libpng, on a second thread.
    const int w = 7, h = 5;
    unsigned char rgb[w * h * 3];
    // The product wraps at 256 (7 * 37 = 259 is stored as 3). As 37 is odd, all 105 bytes differ,
    // so a swapped row or channel cannot go unnoticed.
    for (int i = 0; i < w * h * 3; ++i) rgb[i] = static_cast<unsigned char>(i * 37);
    std::vector<unsigned char> encoded;
    std::thread encoder([&] { encoded = encodePng(rgb, w, h); });
    // The join has to come before encoded is read: the thread writes to it by reference.
    encoder.join();
    if (encoded.empty() || !decodedMatches(encoded, rgb, w, h)) return fail("libpng round trip");

    // lib3ds.
    Lib3dsFile* scene = lib3ds_file_new();
    Lib3dsMesh* mesh = lib3ds_mesh_new("box");
    lib3ds_file_insert_mesh(scene, mesh);
    bool found = lib3ds_file_mesh_by_name(scene, "box") == mesh;
    // The scene owns the mesh once it is inserted and frees it here, so the pointers are compared
    // beforehand.
    lib3ds_file_free(scene);
    if (!found) return fail("lib3ds mesh");

    // libopenmpt.
    std::vector<unsigned char> module = emptyModule();
    openmpt_module* player = openmpt_module_create_from_memory2(module.data(), module.size(), nullptr, nullptr,
                                                                nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!player) return fail("libopenmpt module");
    double seconds = openmpt_module_get_duration_seconds(player);
    float samples[2 * 1024];
    size_t frames = openmpt_module_read_interleaved_float_stereo(player, OV_SAMPLE_RATE, 1024, samples);
    openmpt_module_destroy(player);
    // At the format's default speed of 6 ticks a row and tempo 125, a tick lasts 0.02 s and a row
    // 0.12 s, so 64 rows last about 7.7 s, well over the bound. Fewer than 1024 frames would mean
    // that playback ended early.
    if (seconds < 5.0 || frames != 1024) return fail("libopenmpt playback");

    // SDL2 and OpenGL 1.1.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail(SDL_GetError());
    SDL_Window* window = SDL_CreateWindow("toolchain smoke", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320, 240,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window) return fail(SDL_GetError());
    // This also makes the context current, which the GL calls below need.
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return fail(SDL_GetError());
    unsigned char source[4 * 4 * 3], scaled[2 * 2 * 3];
    std::memset(source, 200, sizeof source);
    if (gluScaleImage(GL_RGB, 4, 4, GL_UNSIGNED_BYTE, source, 2, 2, GL_UNSIGNED_BYTE, scaled) != 0 || scaled[0] != 200) {
        return fail("gluScaleImage");
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The unit square fills the window, so the quad from 0.25 to 0.75 covers x 80 to 240 and y 60
    // to 180 of the 320x240 pixels.
    gluOrtho2D(0, 1, 0, 1);
    GLuint quad = glGenLists(1);
    // GL_COMPILE only records: the colour and the quad take effect when the loop calls the list.
    glNewList(quad, GL_COMPILE);
    glColor3ub(230, 40, 20);
    glBegin(GL_QUADS);
    glVertex2f(0.25f, 0.25f);
    glVertex2f(0.75f, 0.25f);
    glVertex2f(0.75f, 0.75f);
    glVertex2f(0.25f, 0.75f);
    glEnd();
    glEndList();

    bool reported = false, running = true;
    while (running) {
        SDL_Event event;
        // Escape or closing the window ends the loop only after the current frame, so even an
        // early key press leaves one frame drawn and reported.
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) running = false;
        }
        glClearColor(0.1f, 0.2f, 0.6f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glCallList(quad);
        if (!reported) {
            unsigned char centre[4], corner[4];
            // The pixels are read before the swap, after which the back buffer's contents are
            // undefined. The centre lies in the quad and should be 230 40 20; the corner lies
            // outside it and shows the clear colour, near 26 51 153.
            glReadPixels(160, 120, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
            glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
            std::printf("renderer %s\ncentre %d %d %d corner %d %d %d\nmodule %.1f s\nready\n",
                        reinterpret_cast<const char*>(glGetString(GL_RENDERER)), centre[0], centre[1], centre[2],
                        corner[0], corner[1], corner[2], seconds);
            // Output to a pipe is buffered, and the loop goes on until a key comes, so without
            // this a reader would not see "ready" in time.
            std::fflush(stdout);
            reported = true;
            // GL keeps an error until it is asked for, so this one check covers the setup as well
            // as the first frame.
            if (glGetError() != GL_NO_ERROR) return fail("GL error");
        }
        SDL_GL_SwapWindow(window);
        SDL_Delay(10);
    }
    // The list is deleted while its context is still current; then the context goes before its
    // window.
    glDeleteLists(quad, 1);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
