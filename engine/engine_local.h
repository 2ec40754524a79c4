// Implementations of the engine's objects; only engine/ and its tests include this.
#pragma once

#include <cstddef>

#include "engine/engine.h"

// Declares the engine's concrete materials, lights, meshes and render queues, and the engine that
// lists the first three. Materials, lights and meshes each wrap one plain data struct, which
// getState or getData hands out whole, so the 3DS conversion can fill it directly. Scene bytes
// enter through importScene or checkFile, pass check3dsChunks, have their keyframer hidden and
// reach convertScene, which creates the materials before the meshes because faces look theirs up
// by name.
class OvEngine;

// The inline setters only change the stored state and make no GL call; apply() is a separate step.
// Array getters return pointers into the object, so a write through one changes the material, and
// the pointer ends with it.
class OvMaterial : public IOvMaterial, public OvListItem<OvMaterial> {
public:
    OvMaterial(const char* name, IOvEngine* engine);
    void apply() override;
    bool isCullingEnabled() override { return state.cullingEnabled; }
    bool isLightingEnabled() override { return state.lightingEnabled; }
    bool isBlendingEnabled() override { return state.blendingEnabled; }
    bool isDepthTestEnabled() override { return state.depthTestEnabled; }
    bool isDepthWriteEnabled() override { return state.depthWriteEnabled; }
    void setCullingEnabled(bool on) override { state.cullingEnabled = on; }
    void setLightingEnabled(bool on) override { state.lightingEnabled = on; }
    void setBlendingEnabled(bool on) override { state.blendingEnabled = on; }
    GLenum getBlendSource() override { return state.blendSource; }
    void setBlendSource(GLenum f) override { state.blendSource = f; }
    GLenum getBlendDestination() override { return state.blendDestination; }
    void setBlendDestination(GLenum f) override { state.blendDestination = f; }
    void setDepthTestEnabled(bool on) override { state.depthTestEnabled = on; }
    void setDepthWriteEnabled(bool on) override { state.depthWriteEnabled = on; }
    GLenum getDepthFunction() override { return state.depthFunction; }
    void setDepthFunction(GLenum f) override { state.depthFunction = f; }
    float* getAmbient() override { return state.ambient; }
    void setAmbient(const float rgba[4]) override { copy4(state.ambient, rgba); }
    float* getDiffuse() override { return state.diffuse; }
    void setDiffuse(const float rgba[4]) override { copy4(state.diffuse, rgba); }
    float* getSpecular() override { return state.specular; }
    void setSpecular(const float rgba[4]) override { copy4(state.specular, rgba); }
    GLenum getShadeModel() override { return state.shadeModel; }
    void setShadeModel(GLenum m) override { state.shadeModel = m; }
    GLenum getCullFace() override { return state.cullFace; }
    void setCullFace(GLenum f) override { state.cullFace = f; }
    GLenum getTextureMode() override { return state.textureMode; }
    void setTextureMode(GLenum m) override { state.textureMode = m; }
    float* getTextureColor() override { return state.textureColor; }
    void setTextureColor(const float rgba[4]) override { copy4(state.textureColor, rgba); }
    bool isTexGenEnabled(GLenum c) override { return state.texGenEnabled[coord(c)]; }
    void setTexGenEnabled(GLenum c, bool on) override { state.texGenEnabled[coord(c)] = on; }
    GLenum getTexGenMode(GLenum c) override { return state.texGenMode[coord(c)]; }
    void setTexGenMode(GLenum c, GLenum m) override { state.texGenMode[coord(c)] = m; }
    float* getObjectPlane(GLenum c) override { return state.objectPlane[coord(c)]; }
    void setObjectPlane(GLenum c, const float p[4]) override { copy4(state.objectPlane[coord(c)], p); }
    float* getEyePlane(GLenum c) override { return state.eyePlane[coord(c)]; }
    void setEyePlane(GLenum c, const float p[4]) override { copy4(state.eyePlane[coord(c)], p); }
    const char* getTextureName() override { return state.textureName.getText(); }
    void setTextureName(const char* name) override;
    const char* getName() override { return name.getText(); }
    // The import counts and collects a mesh's faces per material by this value, so it has to stay
    // the same while a conversion runs.
    unsigned getNameHash() override { return hash; }
    OvMaterialState* getState() override { return &state; }

    static void copy4(float* to, const float* from) {
        for (int i = 0; i < 4; ++i) to[i] = from[i];
    }
    // GL_S, GL_T, GL_R and GL_Q are consecutive, so they map to 0, 1, 2 and 3. Any other value
    // falls back to 0, sharing the slot of GL_S, which keeps the index in range.
    static int coord(GLenum c) { return c >= GL_S && c <= GL_Q ? static_cast<int>(c - GL_S) : 0; }

private:
    OvMaterialState state;
    OvString name;
    unsigned hash;
    IOvEngine* engine;
};

// A light keeps its values whether or not it is on, and holds a GL light only between enable() and
// disable(). While it is enabled, a colour setter also passes the value to GL; a write through the
// pointer from getAmbient() changes the stored value alone.
class OvLight : public IOvLight, public OvListItem<OvLight> {
public:
    OvLight(const char* name, IOvEngine* engine);
    ~OvLight() override;
    bool enable() override;
    void disable() override;
    bool isEnabled() override { return enabled; }
    float* getAmbient() override { return state.ambient; }
    void setAmbient(const float rgba[4]) override { setColour(state.ambient, rgba, GL_AMBIENT); }
    float* getDiffuse() override { return state.diffuse; }
    void setDiffuse(const float rgba[4]) override { setColour(state.diffuse, rgba, GL_DIFFUSE); }
    float* getSpecular() override { return state.specular; }
    void setSpecular(const float rgba[4]) override { setColour(state.specular, rgba, GL_SPECULAR); }
    float* getPosition() override { return state.position; }
    void setPosition(const float xyz[3]) override;
    float* getDirection() override { return state.direction; }
    void setDirection(const float xyz[3]) override;
    int getType() override { return state.type; }
    void setType(int type) override;
    const char* getName() override { return name.getText(); }
    unsigned getNameHash() override { return hash; }
    OvLightState* getState() override { return &state; }
    IOvEngine* getEngine() const { return engine; }

private:
    // The field must be the member of state that matches which, since the value is stored in one
    // and sent to GL as the other.
    void setColour(float* field, const float rgba[4], GLenum which);
    // Uses index without a check, so it may run only while the light holds a slot.
    void sendColour(const float* colour, GLenum which);

    OvLightState state;
    bool enabled = false;
    // Number of the GL light, meaningful only while enabled. It survives disable(), so enable()
    // tries the same one first.
    unsigned index = 0;
    OvString name;
    unsigned hash;
    IOvEngine* engine;
};

// Holds the vertex, face and group arrays in data. A group's face pointers point into data.faces,
// so faces and groups have to be replaced together; the import calls freeData() before it fills
// them.
class OvMesh : public IOvMesh, public OvListItem<OvMesh> {
public:
    OvMesh(const char* name, IOvEngine* engine);
    ~OvMesh() override;
    void render() override;
    // With 3 vertices, 0 to 2 give a pointer and 3 gives null, as does any index on an empty mesh.
    // The pointer is good until the arrays are freed.
    OvMeshVertex* getVertex(unsigned i) override { return i < data.vertexCount ? &data.vertices[i] : nullptr; }
    unsigned getVertexCount() override { return data.vertexCount; }
    OvMeshFace* getFace(unsigned i) override { return i < data.faceCount ? &data.faces[i] : nullptr; }
    unsigned getFaceCount() override { return data.faceCount; }
    // The import makes one group per material used, the last one first met in front. Faces using
    // A, A, B give group 0 for B with 1 face and 3 indices, then group 1 for A with 2 faces and 6
    // indices.
    OvMeshGroup* getGroup(unsigned i) override { return i < data.groupCount ? &data.groups[i] : nullptr; }
    unsigned getGroupCount() override { return data.groupCount; }
    const char* getName() override { return name.getText(); }
    unsigned getNameHash() override { return hash; }
    OvMeshData* getData() override { return &data; }
    // Frees every array (the import replaces them).
    void freeData();
    IOvEngine* getEngine() const { return engine; }

private:
    OvMeshData data;
    OvString name;
    unsigned hash;
    IOvEngine* engine;
};

// The pointer is untyped because meshes, mesh groups and other objects share this entry, so code
// reading a list has to know what was put there. The matrix has no initial value and must be
// filled before it is read.
struct OvRenderQueueEntry : OvListItem<OvRenderQueueEntry> {
    void* object = nullptr;
    float matrix[16];
};

class OvRenderQueue : public IOvRenderQueue {
public:
    explicit OvRenderQueue(IOvEngine* engine_) : engine(engine_) {}
    ~OvRenderQueue() override;
    void prepare() override;
    // Draws nothing; code that needs the entries takes them from the getters below.
    void render() override {}
    void clear() override;
    void addMesh(IOvMesh* mesh, const float matrix[16]) override;
    void addOpaqueGroup(OvMeshGroup* group, const float matrix[16]) override;
    void addTranslucentEntry(void* object, const float matrix[16]) override;
    void addExtraEntry(void* object, const float matrix[16]) override;

    OvList<OvRenderQueueEntry>& getOpaque() { return opaque; }
    OvList<OvRenderQueueEntry>& getTranslucent() { return translucentList; }
    OvList<OvRenderQueueEntry>& getExtra() { return extra; }
    // Null with a capacity of 0 until the array is made, so check before indexing.
    OvRenderQueueEntry** getSorted() { return sorted; }
    unsigned getSortedCapacity() { return sortedCapacity; }
    IOvEngine* getEngine() const { return engine; }

private:
    static void add(OvList<OvRenderQueueEntry>& list, void* object, const float matrix[16]);
    OvList<OvRenderQueueEntry> opaque, translucentList, extra;
    OvRenderQueueEntry** sorted = nullptr;
    unsigned sortedCapacity = 0;
    IOvEngine* engine;
};

// checkScene() and reloadScene() share checkFile() and differ only in its import flag, so a reload
// applies the same tests as a check and converts nothing when one fails.
class OvEngine : public IOvEngine {
public:
    explicit OvEngine(IOvDisplay* display);
    ~OvEngine() override;
    bool importScene(IOvStream* stream) override;
    bool loadScene(const char* path) override;
    // The why pointer may be null; otherwise it receives a reason on failure and null on success.
    bool checkScene(const char* path, const char** why) override;
    bool reloadScene(const char* path, const char** why) override;
    void resetRenderState() override;
    IOvMesh* createMesh(const char* name) override;
    IOvMesh* findMesh(const char* name) override;
    IOvLight* createLight(const char* name) override;
    IOvLight* findLight(const char* name) override;
    IOvMaterial* createMaterial(const char* name) override;
    IOvMaterial* findMaterial(const char* name) override;
    // The engine keeps no record of the queue, so deleting it falls to the caller.
    IOvRenderQueue* createRenderQueue() override { return new OvRenderQueue(this); }
    IOvDisplay* getDisplay() override { return display; }
    // Points at a member, so it must not be deleted and ends with the engine.
    OvEngineNode* getRootNode() override { return &root; }

    // Converts lib3ds' records (a Lib3dsFile) into materials and meshes; false
    // after one report when it stops.
    bool convertScene(void* file);
    // Reads the file once and checks it as checkScene says; with import, bytes
    // that pass are converted.
    bool checkFile(const char* path, const char** why, bool import);

private:
    IOvDisplay* display;
    OvList<OvMesh> meshes;
    OvList<OvLight> lights;
    OvList<OvMaterial> materials;
    const char* loadingPath = nullptr;  // the file loadScene is importing, for its reports
    OvEngineNode root;
};

// Bring GL and the program-wide records of applied material and light state to
// the defaults together, so that they agree in the context the engine is made for.
void resetAppliedMaterialState();
void resetLightTable();

// True when the bytes are a 3DS file that lib3ds can read safely: every chunk
// inside its parent, array counts within their chunks, face indices below the
// point count, sane keyframe nodes, bounded nesting.
bool check3dsChunks(const unsigned char* data, size_t size, const char** why);

// Renames the keyframer chunks at the top of a checked 3DS file to a kind no
// reader knows, so lib3ds skips them (the engine reads no keyframes).
void hide3dsKeyframer(unsigned char* data, size_t size);
