// Implementation of the display and its resources; only display/ includes this.
#pragma once

#include "context/context.h"
#include "core/holder.h"
#include "core/server.h"
#include "core/string.h"
#include "display/display.h"
#include "storage/storage.h"

class OvDisplay;

class OvSurface : public IOvSurface, public OvListItem<OvSurface> {
public:
    // A zeroed block of width x height x bytesPerPixel(type, format) bytes.
    OvSurface(unsigned width, unsigned height, GLenum type, GLenum format, const char* name);
    ~OvSurface() override;
    void* lock() override { return pixels->lock(); }
    void unlock() override { pixels->unlock(); }
    unsigned getWidth() override { return width; }
    unsigned getHeight() override { return height; }
    GLenum getType() override { return type; }
    GLenum getFormat() override { return format; }
    const char* getName() override { return name.getText(); }
    unsigned getNameHash() override { return hash; }

private:
    OvHolder<IOvStaticBlock> pixels;
    unsigned width, height;
    GLenum type, format;
    OvString name;
    unsigned hash;
};

class OvTexture : public IOvTexture, public OvListItem<OvTexture> {
public:
    OvTexture(GLuint texture, unsigned width, unsigned height, GLint format, unsigned flags, const char* name);
    ~OvTexture() override;
    void bind() override;
    unsigned getWidth() override { return width; }
    unsigned getHeight() override { return height; }
    GLint getFormat() override { return format; }
    unsigned getFlags() const { return flags; }  // how its texels were made (OV_TEXTURE_*)
    const char* getName() override { return name.getText(); }
    unsigned getNameHash() override { return hash; }

private:
    GLuint texture;
    unsigned width, height;
    GLint format;
    unsigned flags;
    OvString name;
    unsigned hash;
};

class OvDisplayList : public IOvDisplayList, public OvListItem<OvDisplayList> {
public:
    OvDisplayList();
    ~OvDisplayList() override;
    void beginCompile() override;
    void endCompile() override;
    void call() override;

private:
    GLuint list;
};

class OvCanvas : public OvListItem<OvCanvas> {
public:
    virtual ~OvCanvas() = default;
};

// The whole client area; end() ends the frame through the context.
class OvContextCanvas : public IOvCanvas, public OvCanvas {
public:
    ~OvContextCanvas() override { context = nullptr; }
    void begin() override;
    void end() override;
    int getWidth() override;
    int getHeight() override;
    IOvContext* context = nullptr;  // not owned
};

// The lower-left corner of the texture's size; end() copies it into the texture.
class OvTextureCanvas : public IOvCanvas, public OvCanvas {
public:
    explicit OvTextureCanvas(IOvTexture* texture_) : texture(texture_) {}
    void begin() override;
    void end() override;
    int getWidth() override;
    int getHeight() override;

private:
    IOvTexture* texture;  // not owned; outlives the canvas
};

// The lower-left corner of a given size, clipped by scissoring.
class OvVirtualCanvas : public IOvCanvas, public OvCanvas {
public:
    OvVirtualCanvas(int width_, int height_) : width(width_), height(height_) {}
    void begin() override;
    void end() override {}
    int getWidth() override { return width; }
    int getHeight() override { return height; }

private:
    int width, height;
};

struct OvLayer : OvListItem<OvLayer> {
    explicit OvLayer(int id_) : id(id_) {}
    ~OvLayer() { objects.destroyAll(); }
    int id;
    OvList<OvDisplayObject> objects;  // owned
};

class OvDisplay : public IOvDisplay, public OvServerObject {
public:
    OvDisplay();
    ~OvDisplay() override;

    IOvSurface* createSurface(unsigned width, unsigned height, GLenum type, GLenum format, const char* name) override;
    IOvSurface* loadSurfaceFromStream(IOvStream* stream, const char* name) override;
    IOvSurface* loadSurface(const char* path) override;
    IOvSurface* findSurfaceByHash(unsigned hash) override;
    IOvSurface* findSurface(const char* name) override;
    IOvTexture* createTexture(IOvSurface* surface, GLint internalFormat, unsigned flags, const char* name) override;
    bool reloadTexture(const char* path, const char** why) override;
    IOvTexture* loadTextureFromStream(IOvStream* stream, GLint internalFormat, unsigned flags,
                                      const char* name) override;
    IOvTexture* loadTexture(const char* path, GLint internalFormat, unsigned flags) override;
    IOvTexture* findTextureByHash(unsigned hash) override;
    IOvTexture* findTexture(const char* name) override;
    IOvDisplayList* createDisplayList() override;
    IOvTexture* createRenderTexture(unsigned width, unsigned height, const char* name) override;
    IOvCanvas* createTextureCanvas(IOvTexture* texture) override;
    IOvCanvas* createVirtualCanvas(int width, int height) override;
    bool addLayer(int layerId) override;
    bool addObject(OvDisplayObject* object, int layerId) override;
    void renderLayers(IOvCanvas* canvas, int layerId) override;
    bool layersUseDepth() override;
    void clearLayers() override;
    IOvContext* getContext() override { return context.get(); }
    IOvTexture* getDefaultTexture() override { return findTexture("default"); }
    IOvCanvas* getContextCanvas() override { return windowCanvas; }

    bool receive(IOvMessage* message) override;

    // Opens the display for settings already decided: context, window canvas and
    // the black "default" texture. False after the failing step's report.
    bool open(const OvDisplaySettings& settings);
    // Releases every resource and the context; reports leaked lists and canvases.
    void close();

private:
    // One "Display" report for a failed texture load; always null.
    IOvTexture* reportLoadError(GLint code);
    OvLayer* findLayer(int layerId);
    void drawLayer(OvLayer* layer, IOvCanvas* canvas);

    OvHolder<IOvContext> context;
    OvContextCanvas* windowCanvas = nullptr;  // owned, also in canvases
    OvList<OvCanvas> canvases;
    OvList<OvSurface> surfaces;
    OvList<OvDisplayList> displayLists;
    OvList<OvTexture> textures;  // owned
    OvList<OvLayer> layers;      // owned
};

// Decodes a PNG from the stream without a report or a log line: the surface (the
// caller's, in no list), or null with why set to libpng's reason.
IOvSurface* decodePngQuietly(IOvStream* stream, const char** why);

