// Surfaces and PNG decoding through libpng.
#include <GL/gl.h>
// The packed pixel types and BGR orders are past OpenGL 1.1.
#include <GL/glext.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/error.h"
#include "core/file_system.h"
#include "display/display_local.h"
#include "display/image_decode.h"
#include "storage/memory_stream.h"

namespace {
const char* kModule = "Display";

void readFromStream(png_structp png, png_bytep data, png_size_t length) {
    IOvStream* stream = static_cast<IOvStream*>(png_get_io_ptr(png));
    unsigned got = stream->read(data, static_cast<unsigned>(length));
    // Past the end of the data: stop here. (Handing libpng zeros instead would let
    // a chunk that claims gigabytes be read, and checked, a kilobyte at a time.)
    if (got < length) png_error(png, "Read past the end of the data.");
}

// "file: " before a message when the image has a name, so a report says which.
const char* fileOf(const char* name) { return name && *name ? name : ""; }
const char* colonAfter(const char* name) { return name && *name ? ": " : ""; }

// What libpng's handlers see: the image's name, and whether its faults are
// reported (a load) or only kept (a quiet try, which keeps the first message).
struct PngOrigin {
    const char* name;
    bool quiet;
    char message[128];
    bool warned = false;  // a quiet try that libpng warned about
};

// A fault of the image: reported, or kept when the try is quiet.
void fault(PngOrigin* origin, const char* message) {
    if (origin->quiet) {
        std::snprintf(origin->message, sizeof origin->message, "%s", message ? message : "libpng error");
    } else {
        getError()->report(kModule, "libpng reported an error.%s%s%s%s", "\r\n", fileOf(origin->name),
                           colonAfter(origin->name), message ? message : "");
    }
}

// Reports once (or keeps the message), then ends the decoding at the recovery point.
void onPngError(png_structp png, png_const_charp message) {
    fault(static_cast<PngOrigin*>(png_get_error_ptr(png)), message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp png, png_const_charp message) {
    PngOrigin* origin = static_cast<PngOrigin*>(png_get_error_ptr(png));
    if (origin->quiet) {
        origin->warned = true;
        return;
    }
    getError()->log(kModule, "libpng reported a warning.%s%s%s%s", "\r\n", fileOf(origin->name),
                    colonAfter(origin->name), message ? message : "");
}

GLenum typeOfDepth(int depth) {
    switch (depth) {
    case 8: return GL_UNSIGNED_BYTE;
    case 16: return GL_UNSIGNED_SHORT;
    default: return 0;
    }
}

GLenum formatOfColorType(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY: return GL_LUMINANCE;
    case PNG_COLOR_TYPE_RGB: return GL_RGB;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return GL_LUMINANCE_ALPHA;
    case PNG_COLOR_TYPE_RGB_ALPHA: return GL_RGBA;
    default: return 0;
    }
}

// Decodes the image; no C++ object lives across the long jump.
// The image from the stream's position, its signature first; null after one
// fault (reported or kept as the origin says).
OvSurface* decodePng(IOvStream* stream, PngOrigin* origin) {
    png_byte signature[8];
    if (stream->read(signature, 8) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        fault(origin, "Not a PNG file");
        return nullptr;
    }
    const char* name = origin->name;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, origin, onPngError, onPngWarning);
    if (!png) return nullptr;
    png_set_read_fn(png, stream, readFromStream);
    png_infop info = png_create_info_struct(png);
    png_infop endInfo = png_create_info_struct(png);
    if (!info || !endInfo) {
        png_destroy_read_struct(&png, info ? &info : nullptr, endInfo ? &endInfo : nullptr);
        return nullptr;
    }
    OvSurface* volatile surface = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        delete surface;
        png_destroy_read_struct(&png, &info, &endInfo);
        return nullptr;
    }
    png_set_sig_bytes(png, 8);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    GLenum type = typeOfDepth(png_get_bit_depth(png, info));
    GLenum format = formatOfColorType(png_get_color_type(png, info));
    // A surface's byte count is 32-bit: a larger image is refused like an
    // unsupported one rather than allowed to overrun its block.
    bool accepted = type != 0 && format != 0 &&
                    static_cast<unsigned long long>(width) * height * bytesPerPixel(type, format) <= 0xFFFFFFFFull;
    if (accepted) {
        surface = new OvSurface(width, height, type, format, name);
        size_t rowBytes = png_get_rowbytes(png, info);
        size_t expected = static_cast<size_t>(width) * bytesPerPixel(type, format);
        png_bytepp rows = png_get_rows(png, info);
        unsigned char* pixels = static_cast<unsigned char*>(surface->lock());
        if (!pixels || !rows || rowBytes != expected) {
            delete surface;
            surface = nullptr;
        } else {
            for (png_uint_32 y = 0; y < height; ++y) std::memcpy(pixels + y * expected, rows[y], expected);
            surface->unlock();
        }
    }
    png_destroy_read_struct(&png, &info, &endInfo);
    return surface;
}
}  // namespace

unsigned componentsOf(GLenum format) {
    switch (format) {
    case GL_LUMINANCE_ALPHA: return 2;
    case GL_RGB:
    case GL_BGR_EXT: return 3;
    case GL_RGBA:
    case GL_BGRA_EXT: return 4;
    default: return 1;
    }
}

unsigned bytesPerPixel(GLenum type, GLenum format) {
    unsigned size;
    switch (type) {
    // Packed types hold a whole pixel in one value.
    case GL_UNSIGNED_BYTE_3_3_2:
    case GL_UNSIGNED_BYTE_2_3_3_REV: return 1;
    case GL_UNSIGNED_SHORT_5_6_5:
    case GL_UNSIGNED_SHORT_5_6_5_REV:
    case GL_UNSIGNED_SHORT_4_4_4_4:
    case GL_UNSIGNED_SHORT_4_4_4_4_REV:
    case GL_UNSIGNED_SHORT_5_5_5_1:
    case GL_UNSIGNED_SHORT_1_5_5_5_REV: return 2;
    case GL_UNSIGNED_INT_8_8_8_8:
    case GL_UNSIGNED_INT_8_8_8_8_REV:
    case GL_UNSIGNED_INT_10_10_10_2:
    case GL_UNSIGNED_INT_2_10_10_10_REV: return 4;
    case GL_BYTE:
    case GL_UNSIGNED_BYTE: size = 1; break;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT: size = 2; break;
    case GL_INT:
    case GL_UNSIGNED_INT:
    case GL_FLOAT: size = 4; break;
    default: return 0;
    }
    return size * componentsOf(format);
}

OvSurface::OvSurface(unsigned width_, unsigned height_, GLenum type_, GLenum format_, const char* name_)
    : pixels(createStaticBlock(width_ * height_ * bytesPerPixel(type_, format_))),
      width(width_), height(height_), type(type_), format(format_), name(name_),
      hash(name_ && *name_ ? nameHash(name_) : 0) {
    void* bytes = pixels->lock();
    std::memset(bytes, 0, pixels->getSize());
    pixels->unlock();
}

OvSurface::~OvSurface() = default;

IOvSurface* OvDisplay::loadSurfaceFromStream(IOvStream* stream, const char* name) {
    PngOrigin origin{name, false, {}};
    OvSurface* surface = decodePng(stream, &origin);
    if (surface) surfaces.insertFirst(surface);
    return surface;
}

IOvSurface* decodePngQuietly(IOvStream* stream, const char** why) {
    // The message outlives the call: a reload is tried on one thread at a time.
    static PngOrigin origin;
    origin = PngOrigin{nullptr, true, {}};
    OvSurface* surface = decodePng(stream, &origin);
    if (!surface) *why = origin.message[0] ? origin.message : "is a PNG image the display does not take";
    return surface;
}

IOvSurface* decodePngFile(const char* path) {
    FILE* file = ::openFile(path, "rb");
    if (!file) return nullptr;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return nullptr;
    OvMemoryStream stream(bytes.data(), bytes.size());
    PngOrigin origin{nullptr, true, {}};
    OvSurface* surface = decodePng(&stream, &origin);
    if (surface && origin.warned) {
        delete surface;
        return nullptr;
    }
    return surface;
}

IOvSurface* OvDisplay::loadSurface(const char* path) {
    IOvStream* stream = getStorage()->readFile(path);
    if (!stream) return nullptr;
    IOvSurface* surface = loadSurfaceFromStream(stream, path);
    delete stream;
    return surface;
}
