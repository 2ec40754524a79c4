#include "engine/engine_local.h"

#include "display/display.h"
#include "storage/storage.h"

OvEngineNode::~OvEngineNode() { children.destroyAll(); }

IOvEngine* createEngine(IOvDisplay* display) { return new OvEngine(display); }

OvEngine::OvEngine(IOvDisplay* display_) : display(display_) {
    meshes.destroyAll();
    lights.destroyAll();
    materials.destroyAll();
    // GL and the shared records of applied material and light state start out
    // agreeing: the records hold the defaults and GL is given the same values. (A
    // record kept from an earlier context would leave GL state unsent.)
    resetRenderState();
}

void OvEngine::resetRenderState() {
    resetLightTable();
    resetAppliedMaterialState();
    glBlendFunc(GL_ONE, GL_ONE);
}

OvEngine::~OvEngine() {
    root.children.destroyAll();
    materials.destroyAll();
    lights.destroyAll();
    meshes.destroyAll();
}

bool OvEngine::loadScene(const char* path) {
    IOvStream* stream = getStorage()->readFile(path);
    if (!stream) return false;
    loadingPath = path;
    bool result = importScene(stream);
    loadingPath = nullptr;
    delete stream;
    return result;
}

IOvMesh* OvEngine::findMesh(const char* name) {
    unsigned hash = nameHash(name);
    for (OvMesh* m = meshes.getFirst(); m; m = m->getNext()) {
        if (m->getNameHash() == hash) return m;
    }
    return nullptr;
}

IOvLight* OvEngine::findLight(const char* name) {
    unsigned hash = nameHash(name);
    for (OvLight* l = lights.getFirst(); l; l = l->getNext()) {
        if (l->getNameHash() == hash) return l;
    }
    return nullptr;
}

IOvMaterial* OvEngine::findMaterial(const char* name) {
    unsigned hash = nameHash(name);
    for (OvMaterial* m = materials.getFirst(); m; m = m->getNext()) {
        if (m->getNameHash() == hash) return m;
    }
    return nullptr;
}

IOvMesh* OvEngine::createMesh(const char* name) {
    if (IOvMesh* found = findMesh(name)) return found;
    OvMesh* mesh = new OvMesh(name, this);
    meshes.insertFirst(mesh);
    return mesh;
}

IOvLight* OvEngine::createLight(const char* name) {
    if (IOvLight* found = findLight(name)) return found;
    OvLight* light = new OvLight(name, this);
    lights.insertFirst(light);
    return light;
}

IOvMaterial* OvEngine::createMaterial(const char* name) {
    if (IOvMaterial* found = findMaterial(name)) return found;
    OvMaterial* material = new OvMaterial(name, this);
    materials.insertFirst(material);
    return material;
}
