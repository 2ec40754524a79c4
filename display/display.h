// The OpenGL side of the system: resources made through the display (surfaces,
// textures, display lists, canvases), found by name and released when the display
// closes, and six ordered layers of display objects that it updates on every
// OV_MSG_UPDATE and draws on request. Everything here needs the context current.
#pragma once

#include <GL/gl.h>

#include "../context/context.h"
#include "../core/list.h"

class IOvStream;
class IOvCanvas;

// Base of everything drawn in a layer. A false result from update or render asks
// the display to destroy the object. The layer owns the object; deleting it
// leaves the layer.
class OvDisplayObject : public OvListItem<OvDisplayObject> {
public:
    virtual ~OvDisplayObject() = default;
    virtual bool update(float seconds) = 0;
    virtual bool render(IOvCanvas* canvas) = 0;

    // Whether render() may test or write the depth buffer. An object that never
    // does (its depth test is off while it draws) says false; a frame in which
    // no visible object uses depth need not clear it (IOvDisplay::layersUseDepth).
    virtual bool drawsWithDepth() const { return true; }

    // The layer pass skips invisible objects; the update pass does not.
    bool isVisible = true;
};

// An image in main memory, tightly packed, top row first.
class IOvSurface {
public:
    virtual ~IOvSurface() = default;
    // The first pixel byte; counts a lock.
    virtual void* lock() = 0;
    virtual void unlock() = 0;
    virtual unsigned getWidth() = 0;
    virtual unsigned getHeight() = 0;
    virtual GLenum getType() = 0;
    virtual GLenum getFormat() = 0;
    // Null for a surface made without a name.
    virtual const char* getName() = 0;
    virtual unsigned getNameHash() = 0;
};

// A GL texture with power-of-two sides. The display owns textures; an owner may
// destroy one earlier.
class IOvTexture {
public:
    virtual ~IOvTexture() = default;
    virtual void bind() = 0;
    virtual unsigned getWidth() = 0;
    virtual unsigned getHeight() = 0;
    // The internal format given at creation.
    virtual GLint getFormat() = 0;
    virtual const char* getName() = 0;
    virtual unsigned getNameHash() = 0;
};

// One GL display list, owned by whoever asked for it; one left at close is a leak.
class IOvDisplayList {
public:
    virtual ~IOvDisplayList() = default;
    virtual void beginCompile() = 0;
    virtual void endCompile() = 0;
    virtual void call() = 0;
};

// A render target: begin sets viewport and scissor, end finishes drawing into it.
// Texture and virtual canvases belong to whoever asked for them and must go
// before the display closes.
class IOvCanvas {
public:
    virtual ~IOvCanvas() = default;
    virtual void begin() = 0;
    virtual void end() = 0;
    virtual int getWidth() = 0;
    virtual int getHeight() = 0;
};

// Texture creation flag: build mipmaps.
enum : unsigned { OV_TEXTURE_MIPMAPS = 1 };

class IOvDisplay {
public:
    virtual ~IOvDisplay() = default;
    // A new unregistered zeroed surface, or the loaded surface of that name when its
    // specification matches (a differing one is reported, quits, and gives null).
    virtual IOvSurface* createSurface(unsigned width, unsigned height, GLenum type, GLenum format,
                                      const char* name) = 0;
    // Decodes a PNG image into a new registered surface; the caller owns it.
    virtual IOvSurface* loadSurfaceFromStream(IOvStream* stream, const char* name) = 0;
    // Opens the file through the storage; the surface is named by its path.
    virtual IOvSurface* loadSurface(const char* path) = 0;
    virtual IOvSurface* findSurfaceByHash(unsigned hash) = 0;
    virtual IOvSurface* findSurface(const char* name) = 0;
    // Uploads the surface into a new registered texture, or returns the cached
    // texture of that name (a differing one is reported, quits, and gives null).
    virtual IOvTexture* createTexture(IOvSurface* surface, GLint internalFormat, unsigned flags,
                                      const char* name) = 0;
    virtual IOvTexture* loadTextureFromStream(IOvStream* stream, GLint internalFormat, unsigned flags,
                                              const char* name) = 0;
    virtual IOvTexture* loadTexture(const char* path, GLint internalFormat, unsigned flags) = 0;
    // Reads the PNG file again into the texture loaded from it, keeping its size,
    // format and mipmaps, so whoever holds the texture draws the new picture. A
    // file that does not decode leaves the texture as it was: false, why set, and
    // no report or log line (the file may be half written).
    virtual bool reloadTexture(const char* path, const char** why) = 0;
    virtual IOvTexture* findTextureByHash(unsigned hash) = 0;
    virtual IOvTexture* findTexture(const char* name) = 0;
    virtual IOvDisplayList* createDisplayList() = 0;
    // An empty RGB texture, its sides limited by the window, to copy frames into.
    virtual IOvTexture* createRenderTexture(unsigned width, unsigned height, const char* name) = 0;
    virtual IOvCanvas* createTextureCanvas(IOvTexture* texture) = 0;
    virtual IOvCanvas* createVirtualCanvas(int width, int height) = 0;
    // Appends a layer behind the others; false when that id exists (0 is never checked).
    virtual bool addLayer(int layerId) = 0;
    // Moves the object to the front of the layer, which then owns it.
    virtual bool addObject(OvDisplayObject* object, int layerId) = 0;
    // Layer 0 draws the layers from the front through layer 6; a null canvas is the
    // window canvas. Does not begin or end the canvas.
    virtual void renderLayers(IOvCanvas* canvas, int layerId) = 0;
    // Whether a visible object in the layers layer 0 draws uses depth: when none
    // does, the frame's colours do not depend on the depth buffer, and clearing
    // it (the largest part of an empty frame on a software renderer) can wait.
    virtual bool layersUseDepth() = 0;
    virtual void clearLayers() = 0;
    virtual IOvContext* getContext() = 0;
    virtual IOvTexture* getDefaultTexture() = 0;
    virtual IOvCanvas* getContextCanvas() = 0;
};

// Component size times component count; 0 for an unknown type.
unsigned bytesPerPixel(GLenum type, GLenum format);
unsigned componentsOf(GLenum format);
// The power of two nearest to value (ties to the smaller), never above limit.
unsigned nearestPowerOfTwo(unsigned value, unsigned limit);
