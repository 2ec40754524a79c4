// Textures, display lists and texture creation.
#include <GL/glu.h>

#include <cstdlib>

#include "core/error.h"
#include "storage/storage.h"
#include "display/display_local.h"

namespace {
const char* kModule = "Display";
}

unsigned nearestPowerOfTwo(unsigned value, unsigned limit) {
    if (value > limit) return limit;
    unsigned c = value;
    if (value != 0 && (value & (value - 1)) != 0) {
        c = 1;
        while (c <= value / 2) c <<= 1;
    }
    unsigned twice = c * 2;
    if (twice > limit) return c;
    return (value - c > twice - value) ? twice : c;
}

OvTexture::OvTexture(GLuint texture_, unsigned width_, unsigned height_, GLint format_, unsigned flags_,
                     const char* name_)
    : texture(texture_), width(width_), height(height_), format(format_), flags(flags_), name(name_),
      hash(name_ && *name_ ? nameHash(name_) : 0) {}

OvTexture::~OvTexture() { glDeleteTextures(1, &texture); }

void OvTexture::bind() { glBindTexture(GL_TEXTURE_2D, texture); }

OvDisplayList::OvDisplayList() : list(glGenLists(1)) {}
OvDisplayList::~OvDisplayList() { glDeleteLists(list, 1); }
void OvDisplayList::beginCompile() { glNewList(list, GL_COMPILE); }
void OvDisplayList::endCompile() { glEndList(); }
void OvDisplayList::call() { glCallList(list); }

// GL's and GLU's error codes share gluErrorString.
IOvTexture* OvDisplay::reportLoadError(GLint code) {
    getError()->report(kModule, "OpenGL reported an error during texture data loading.%s%s", "\r\n",
                       reinterpret_cast<const char*>(gluErrorString(static_cast<GLenum>(code))));
    return nullptr;
}

namespace {
// Sends the surface's texels, scaled to W x H and one byte per component, to the
// bound texture: with every mipmap level, or the base level only (then sampled
// nearest when shrunk). 0, or GL's or GLU's error code.
GLint uploadTexels(IOvSurface* surface, unsigned W, unsigned H, GLint internalFormat, unsigned flags) {
    unsigned w = surface->getWidth(), h = surface->getHeight();
    GLenum type = surface->getType(), format = surface->getFormat();
    // A texture needs texels; GL would take an empty one without a word.
    if (w == 0 || h == 0 || W == 0 || H == 0) return GLU_INVALID_VALUE;
    const void* pixels = surface->lock();
    if (!pixels) return GLU_OUT_OF_MEMORY;
    // Surfaces are tightly packed, and so is the scaled copy: rows are not padded
    // to four bytes, on the way in (unpack) or out (pack).
    GLint unpackAlignment = 4, packAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    void* scaled = nullptr;
    GLint result = 0;
    if (W != w || H != h || type != GL_UNSIGNED_BYTE) {
        // The copy is always one byte per component.
        scaled = std::malloc(static_cast<size_t>(bytesPerPixel(GL_UNSIGNED_BYTE, format)) * W * H);
        result = scaled ? gluScaleImage(format, static_cast<GLint>(w), static_cast<GLint>(h), type, pixels,
                                        static_cast<GLint>(W), static_cast<GLint>(H), GL_UNSIGNED_BYTE, scaled)
                        : GLU_OUT_OF_MEMORY;
    }
    if (result == 0) {
        const void* data = scaled ? scaled : pixels;
        if (flags & OV_TEXTURE_MIPMAPS) {
            result = gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, static_cast<GLint>(W), static_cast<GLint>(H),
                                       format, GL_UNSIGNED_BYTE, data);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, static_cast<GLsizei>(W), static_cast<GLsizei>(H), 0,
                         format, GL_UNSIGNED_BYTE, data);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        }
        GLenum error = glGetError();
        if (result == 0 && error != GL_NO_ERROR) result = static_cast<GLint>(error);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    surface->unlock();
    std::free(scaled);
    return result;
}
}  // namespace

IOvTexture* OvDisplay::createTexture(IOvSurface* surface, GLint internalFormat, unsigned flags, const char* name) {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    unsigned W = nearestPowerOfTwo(surface->getWidth(), static_cast<unsigned>(limit));
    unsigned H = nearestPowerOfTwo(surface->getHeight(), static_cast<unsigned>(limit));

    if (name) {
        if (IOvTexture* cached = findTexture(name)) {
            if (cached->getWidth() == W && cached->getHeight() == H && cached->getFormat() == internalFormat) {
                return cached;
            }
            getError()->report(kModule, "Texture specification differs in cache request.");
            send(OV_MSG_QUIT, OV_TARGET_ALL);
            return nullptr;
        }
    }

    GLuint id = 0;
    glGenTextures(1, &id);
    OvTexture* texture = new OvTexture(id, W, H, internalFormat, flags, name);
    texture->bind();
    GLint result = uploadTexels(surface, W, H, internalFormat, flags);
    if (result != 0) {
        delete texture;
        return reportLoadError(result);
    }
    textures.insertFirst(texture);
    return texture;
}

bool OvDisplay::reloadTexture(const char* path, const char** why) {
    const char* unused = nullptr;
    if (!why) why = &unused;
    OvTexture* texture = static_cast<OvTexture*>(findTexture(path));
    if (!texture) {
        *why = "is no texture loaded";
        return false;
    }
    IOvStream* stream = getStorage()->readFile(path);
    if (!stream) {
        *why = "cannot be read";
        return false;
    }
    IOvSurface* surface = decodePngQuietly(stream, why);
    delete stream;
    if (!surface) return false;
    // The new texels go into the same texture object, at its size, so whoever
    // holds the texture draws the new picture; what is bound stays bound.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    texture->bind();
    GLint result = uploadTexels(surface, texture->getWidth(), texture->getHeight(), texture->getFormat(),
                                texture->getFlags());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    delete surface;
    if (result != 0) *why = reinterpret_cast<const char*>(gluErrorString(static_cast<GLenum>(result)));
    return result == 0;
}

IOvTexture* OvDisplay::loadTextureFromStream(IOvStream* stream, GLint internalFormat, unsigned flags,
                                             const char* name) {
    // The surface carries the texture's name, so a decoding report names the file.
    IOvSurface* surface = loadSurfaceFromStream(stream, name);
    if (!surface) return nullptr;
    IOvTexture* texture = createTexture(surface, internalFormat, flags, name);
    delete surface;
    return texture;
}

IOvTexture* OvDisplay::loadTexture(const char* path, GLint internalFormat, unsigned flags) {
    IOvStream* stream = getStorage()->readFile(path);
    if (!stream) return nullptr;
    IOvTexture* texture = loadTextureFromStream(stream, internalFormat, flags, path);
    delete stream;
    return texture;
}

IOvTexture* OvDisplay::createRenderTexture(unsigned width, unsigned height, const char* name) {
    unsigned W = nearestPowerOfTwo(width, static_cast<unsigned>(windowCanvas ? windowCanvas->getWidth() : 0));
    unsigned H = nearestPowerOfTwo(height, static_cast<unsigned>(windowCanvas ? windowCanvas->getHeight() : 0));
    IOvSurface* surface = createSurface(W, H, GL_UNSIGNED_BYTE, GL_RGB, nullptr);
    if (!surface) return nullptr;
    IOvTexture* texture = createTexture(surface, GL_RGB, 0, name);
    delete surface;
    return texture;
}
