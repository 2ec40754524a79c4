/*
 * Holds the GL context, the resources made under it and the layers of drawable objects. open()
 * makes the context first, then the window canvas and the default texture; close() releases the
 * context last. The constructor makes the six standard layers, which outlast a close(). Update
 * messages reach every layer, while a draw of layer 0 stops after the sixth; in both passes a
 * false result deletes the object.
 */
#include "display/display_local.h"

#include <cstring>

#include "core/error.h"

namespace {
const char* kModule = "Display";
// The constructor puts ids 1 to 6 at the head of the list in that order and addLayer() appends
// behind them, so meeting id 6 ends a layer 0 pass.
enum { kStandardLayers = 6 };

// The layer the layer pass (layer 0) draws after this one: null after the sixth.
OvLayer* nextDrawnLayer(OvLayer* layer) { return layer->id == kStandardLayers ? nullptr : layer->getNext(); }
}  // namespace

OvDisplay::OvDisplay() : OvServerObject(OV_ID_DISPLAY) {
    for (int id = 1; id <= kStandardLayers; ++id) layers.insertLast(new OvLayer(id));
}

OvDisplay::~OvDisplay() {
    close();
    layers.destroyAll();
}

void OvDisplay::close() {
    for (OvLayer* layer = layers.getFirst(); layer;) {
        OvLayer* next = layer->getNext();
        layer->objects.destroyAll();
        // Layers 1 to 6 stay, emptied, for a later open(). The cast makes a negative id huge (-1
        // becomes 4294967295), so such a layer is deleted along with those above 6.
        if (static_cast<unsigned>(layer->id) > kStandardLayers) delete layer;
        layer = next;
    }
    textures.destroyAll();
    surfaces.destroyAll();
    if (displayLists.getCount() != 0) {
        getError()->report(kModule, "Display list resource leak detected.");
        displayLists.destroyAll();
    }
    // This canvas also sits in canvases. It has to leave before the count below, or closing an
    // opened display would report it as a leak.
    delete windowCanvas;
    windowCanvas = nullptr;
    if (canvases.getCount() != 0) {
        getError()->report(kModule, "Texture canvas resource leak detected.");
        canvases.destroyAll();
    }
    // The context goes last because the resources released above need it current.
    context.reset();
}

bool OvDisplay::open(const OvDisplaySettings& settings) {
    context.reset();
    context = createContext(settings, getId());
    if (!context) return false;
    delete windowCanvas;
    windowCanvas = new OvContextCanvas();
    windowCanvas->context = context.get();
    canvases.insertFirst(windowCanvas);
    windowCanvas->begin();
    // Without a name the cache lookup is skipped and a fresh zeroed block comes back, which is
    // what makes the picture black. It is in no list, so it is deleted here once the texture is
    // made.
    IOvSurface* black = createSurface(64, 64, GL_UNSIGNED_BYTE, GL_RGB, nullptr);
    if (!black) return false;
    IOvTexture* texture = createTexture(black, GL_RGB8, 0, "default");
    delete black;
    return texture != nullptr;
}

IOvSurface* OvDisplay::createSurface(unsigned width, unsigned height, GLenum type, GLenum format, const char* name) {
    if (name) {
        if (IOvSurface* cached = findSurface(name)) {
            if (cached->getWidth() == width && cached->getHeight() == height && cached->getType() == type &&
                cached->getFormat() == format) {
                return cached;
            }
            getError()->report(kModule, "Surface specification differs in cache request.");
            send(OV_MSG_QUIT, OV_TARGET_ALL);
            return nullptr;
        }
    }
    return new OvSurface(width, height, type, format, name);
}

IOvSurface* OvDisplay::findSurfaceByHash(unsigned hash) { return findByNameHash(surfaces, hash); }

IOvSurface* OvDisplay::findSurface(const char* name) { return findSurfaceByHash(nameHash(name)); }

IOvTexture* OvDisplay::findTextureByHash(unsigned hash) { return findByNameHash(textures, hash); }

IOvTexture* OvDisplay::findTexture(const char* name) { return findTextureByHash(nameHash(name)); }

IOvDisplayList* OvDisplay::createDisplayList() {
    OvDisplayList* list = new OvDisplayList();
    displayLists.insertFirst(list);
    return list;
}

IOvCanvas* OvDisplay::createTextureCanvas(IOvTexture* texture) {
    OvTextureCanvas* canvas = new OvTextureCanvas(texture);
    canvases.insertFirst(canvas);
    return canvas;
}

IOvCanvas* OvDisplay::createVirtualCanvas(int width, int height) {
    OvVirtualCanvas* canvas = new OvVirtualCanvas(width, height);
    canvases.insertFirst(canvas);
    return canvas;
}

OvLayer* OvDisplay::findLayer(int layerId) {
    for (OvLayer* layer = layers.getFirst(); layer; layer = layer->getNext()) {
        if (layer->id == layerId) return layer;
    }
    return nullptr;
}

bool OvDisplay::addLayer(int layerId) {
    if (layerId != 0 && findLayer(layerId)) return false;
    layers.insertLast(new OvLayer(layerId));
    return true;
}

bool OvDisplay::addObject(OvDisplayObject* object, int layerId) {
    OvLayer* layer = layerId != 0 ? findLayer(layerId) : nullptr;
    // Id 0 stands for no single layer here, so it fails like an unknown id, and the object stays
    // with the caller.
    if (!layer) return false;
    // Drawing starts at the head of the list, so the newest object is drawn first and, without a
    // depth test, older ones paint over it.
    layer->objects.insertFirst(object);
    return true;
}

void OvDisplay::drawLayer(OvLayer* layer, IOvCanvas* canvas) {
    for (OvDisplayObject* object = layer->objects.getFirst(); object;) {
        if (!object->isVisible) {
            object = object->getNext();
            continue;
        }
        bool keep = object->render(canvas);
        // Read after render(), which may have changed the list, and before the delete, which takes
        // the object out of it.
        OvDisplayObject* next = object->getNext();
        if (!keep) delete object;
        object = next;
    }
}

void OvDisplay::renderLayers(IOvCanvas* canvas, int layerId) {
    if (!canvas) canvas = windowCanvas;
    // A layer added after the sixth is drawn only when asked for by its id; an unknown id draws
    // nothing.
    if (layerId == 0) {
        for (OvLayer* layer = layers.getFirst(); layer; layer = nextDrawnLayer(layer)) drawLayer(layer, canvas);
    } else if (OvLayer* layer = findLayer(layerId)) {
        drawLayer(layer, canvas);
    }
}

bool OvDisplay::layersUseDepth() {
    // This has to visit the same layers and skip the same hidden objects as renderLayers() does
    // for layer 0, or a frame could miss a depth clear it needs.
    for (OvLayer* layer = layers.getFirst(); layer; layer = nextDrawnLayer(layer)) {
        for (OvDisplayObject* object = layer->objects.getFirst(); object; object = object->getNext()) {
            if (object->isVisible && object->drawsWithDepth()) return true;
        }
    }
    return false;
}

void OvDisplay::clearLayers() {
    for (OvLayer* layer = layers.getFirst(); layer; layer = layer->getNext()) layer->objects.destroyAll();
}

bool OvDisplay::receive(IOvMessage* message) {
    switch (message->getId()) {
    case OV_MSG_UPDATE: {
        float seconds = 0.0f;
        // A message too short for a float counts as zero seconds; memcpy makes no demand on the
        // data's alignment.
        if (message->getSize() >= sizeof seconds) std::memcpy(&seconds, message->getData(), sizeof seconds);
        // Layers after the sixth and hidden objects are updated too, so an object can end itself
        // without being drawn.
        for (OvLayer* layer = layers.getFirst(); layer; layer = layer->getNext()) {
            for (OvDisplayObject* object = layer->objects.getFirst(); object;) {
                bool keep = object->update(seconds);
                OvDisplayObject* next = object->getNext();
                if (!keep) delete object;
                object = next;
            }
        }
        break;
    }
    case OV_MSG_WINDOW_RESIZED:
        send(OV_MSG_DISPLAY_RESIZED, OV_TARGET_ALL);
        break;
    default:
        break;
    }
    return true;
}
