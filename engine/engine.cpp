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

IOvMesh* OvEngine::findMesh(const char* name) { return findByName(meshes, name); }

IOvLight* OvEngine::findLight(const char* name) { return findByName(lights, name); }

IOvMaterial* OvEngine::findMaterial(const char* name) { return findByName(materials, name); }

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
