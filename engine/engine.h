// The 3D engine: meshes, materials and lights owned by name, render queues, and
// scenes imported from 3DS files. Made for the open display; everything that
// touches GL needs the display's context current. Main thread only.
#pragma once

#include <GL/gl.h>

#include "../core/list.h"
#include "../core/string.h"

class IOvDisplay;
class IOvStream;

// The complete fixed-function state of a material.
struct OvMaterialState {
    bool cullingEnabled = false;
    bool lightingEnabled = false;
    bool blendingEnabled = false;
    bool depthTestEnabled = false;
    bool depthWriteEnabled = false;
    float ambient[4] = {0, 0, 0, 0};
    float diffuse[4] = {0, 0, 0, 0};
    float specular[4] = {0, 0, 0, 0};
    GLenum shadeModel = GL_SMOOTH;
    GLenum depthFunction = GL_LESS;
    GLenum blendSource = GL_ONE;
    GLenum blendDestination = GL_ONE;
    GLenum cullFace = GL_BACK;
    GLenum textureMode = GL_MODULATE;
    float textureColor[4] = {0, 0, 0, 0};
    bool texGenEnabled[4] = {false, false, false, false};
    GLenum texGenMode[4] = {GL_EYE_LINEAR, GL_EYE_LINEAR, GL_EYE_LINEAR, GL_EYE_LINEAR};
    float objectPlane[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    float eyePlane[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    OvString textureName;
    unsigned textureNameHash = 0;
};

// A named set of render states. apply() sends GL only what differs from the
// state last applied by any material (one record for the whole program), so GL
// state covered by materials must change through materials only.
class IOvMaterial {
public:
    virtual ~IOvMaterial() = default;
    virtual void apply() = 0;
    virtual bool isCullingEnabled() = 0;
    virtual bool isLightingEnabled() = 0;
    virtual bool isBlendingEnabled() = 0;
    virtual bool isDepthTestEnabled() = 0;
    virtual bool isDepthWriteEnabled() = 0;
    virtual void setCullingEnabled(bool on) = 0;
    virtual void setLightingEnabled(bool on) = 0;
    virtual void setBlendingEnabled(bool on) = 0;
    virtual GLenum getBlendSource() = 0;
    virtual void setBlendSource(GLenum factor) = 0;
    virtual GLenum getBlendDestination() = 0;
    virtual void setBlendDestination(GLenum factor) = 0;
    virtual void setDepthTestEnabled(bool on) = 0;
    virtual void setDepthWriteEnabled(bool on) = 0;
    virtual GLenum getDepthFunction() = 0;
    virtual void setDepthFunction(GLenum function) = 0;
    // The colour getters return the four floats inside the state (writable).
    virtual float* getAmbient() = 0;
    virtual void setAmbient(const float rgba[4]) = 0;
    virtual float* getDiffuse() = 0;
    virtual void setDiffuse(const float rgba[4]) = 0;
    virtual float* getSpecular() = 0;
    virtual void setSpecular(const float rgba[4]) = 0;
    virtual GLenum getShadeModel() = 0;
    virtual void setShadeModel(GLenum model) = 0;
    virtual GLenum getCullFace() = 0;
    virtual void setCullFace(GLenum face) = 0;
    virtual GLenum getTextureMode() = 0;
    virtual void setTextureMode(GLenum mode) = 0;
    virtual float* getTextureColor() = 0;
    virtual void setTextureColor(const float rgba[4]) = 0;
    // coord is GL_S, GL_T, GL_R or GL_Q; anything else means GL_S.
    virtual bool isTexGenEnabled(GLenum coord) = 0;
    virtual void setTexGenEnabled(GLenum coord, bool on) = 0;
    virtual GLenum getTexGenMode(GLenum coord) = 0;
    virtual void setTexGenMode(GLenum coord, GLenum mode) = 0;
    virtual float* getObjectPlane(GLenum coord) = 0;
    virtual void setObjectPlane(GLenum coord, const float plane[4]) = 0;
    virtual float* getEyePlane(GLenum coord) = 0;
    virtual void setEyePlane(GLenum coord, const float plane[4]) = 0;
    // Null until a texture name was set; the texture is looked up at each apply.
    virtual const char* getTextureName() = 0;
    virtual void setTextureName(const char* name) = 0;
    virtual const char* getName() = 0;
    virtual unsigned getNameHash() = 0;
    virtual OvMaterialState* getState() = 0;
};

enum : int { OV_LIGHT_DIRECTIONAL = 0, OV_LIGHT_POSITIONAL = 1 };

struct OvLightState {
    float ambient[4] = {0, 0, 0, 0};
    float diffuse[4] = {1, 1, 1, 0};
    float specular[4] = {0, 0, 0, 0};
    float position[3] = {0, 0, 1};
    float direction[3] = {0, 0, 1};
    int type = OV_LIGHT_DIRECTIONAL;
};

// A named light that takes a free GL light while enabled. Colours reach GL only
// when they differ from what that GL light holds; the position is sent every time.
class IOvLight {
public:
    virtual ~IOvLight() = default;
    // False when every GL light is taken.
    virtual bool enable() = 0;
    virtual void disable() = 0;
    virtual bool isEnabled() = 0;
    virtual float* getAmbient() = 0;
    virtual void setAmbient(const float rgba[4]) = 0;
    virtual float* getDiffuse() = 0;
    virtual void setDiffuse(const float rgba[4]) = 0;
    virtual float* getSpecular() = 0;
    virtual void setSpecular(const float rgba[4]) = 0;
    virtual float* getPosition() = 0;
    virtual void setPosition(const float xyz[3]) = 0;
    virtual float* getDirection() = 0;
    virtual void setDirection(const float xyz[3]) = 0;
    virtual int getType() = 0;
    virtual void setType(int type) = 0;
    virtual const char* getName() = 0;
    virtual unsigned getNameHash() = 0;
    virtual OvLightState* getState() = 0;
};

// Exactly GL_T2F_N3F_V3F, so the array goes to glInterleavedArrays as it is.
struct OvMeshVertex {
    float u, v;
    float normal[3];
    float position[3];
};

struct OvMeshFace {
    unsigned indices[3];
    float normal[3];
    float centre[3];
    IOvMaterial* material;  // owned by the engine
};

// The triangles of one material.
struct OvMeshGroup {
    unsigned* indices = nullptr;  // owned, 3 per face
    unsigned indexCount = 0;
    OvMeshFace** faces = nullptr;  // owned array of pointers into the mesh's faces
    unsigned faceCount = 0;
    IOvMaterial* material = nullptr;
    GLenum mode = GL_TRIANGLES;
};

// The arrays of one mesh, all owned by the mesh.
struct OvMeshData {
    OvMeshVertex* vertices = nullptr;
    unsigned vertexCount = 0;
    OvMeshFace* faces = nullptr;
    unsigned faceCount = 0;
    void** translucent = nullptr;
    unsigned translucentCount = 0;
    OvMeshGroup* groups = nullptr;
    unsigned groupCount = 0;
    float centre[3] = {0, 0, 0};
    float radius = 0;
};

class IOvMesh {
public:
    virtual ~IOvMesh() = default;
    // Draws every group under the caller's modelview, applying its material.
    virtual void render() = 0;
    // Null when i is not below the count.
    virtual OvMeshVertex* getVertex(unsigned i) = 0;
    virtual unsigned getVertexCount() = 0;
    virtual OvMeshFace* getFace(unsigned i) = 0;
    virtual unsigned getFaceCount() = 0;
    virtual OvMeshGroup* getGroup(unsigned i) = 0;
    virtual unsigned getGroupCount() = 0;
    virtual const char* getName() = 0;
    virtual unsigned getNameHash() = 0;
    virtual OvMeshData* getData() = 0;
};

// Collects draw requests in three lists; it draws nothing itself. The caller owns it.
class IOvRenderQueue {
public:
    virtual ~IOvRenderQueue() = default;
    // Copies the translucent list, in order, into the sorted array.
    virtual void prepare() = 0;
    virtual void render() = 0;
    virtual void clear() = 0;
    // Queues the mesh's opaque groups and its translucent objects.
    virtual void addMesh(IOvMesh* mesh, const float matrix[16]) = 0;
    virtual void addOpaqueGroup(OvMeshGroup* group, const float matrix[16]) = 0;
    virtual void addTranslucentEntry(void* object, const float matrix[16]) = 0;
    virtual void addExtraEntry(void* object, const float matrix[16]) = 0;
};

// A tree node; it owns its children. Nothing in the system adds nodes yet.
class OvEngineNode : public OvListItem<OvEngineNode> {
public:
    OvEngineNode() = default;
    ~OvEngineNode();
    OvList<OvEngineNode> children;
    bool flags[2] = {true, true};
    int value = 0;
    float values[28] = {1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
};

class IOvEngine {
public:
    virtual ~IOvEngine() = default;
    // Reads a 3DS scene from the stream (which stays the caller's) and converts its
    // materials and meshes. False only when the reader cannot be set up; a file
    // that is refused imports nothing and still gives true.
    virtual bool importScene(IOvStream* stream) = 0;
    // Opens the file through the storage; false when it cannot be opened.
    virtual bool loadScene(const char* path) = 0;
    // Reads the file as loadScene would and says, without a report or a log line
    // (but the storage's for a file it cannot open), whether it would import
    // whole: true, or false with why set to the reason.
    // Loading a scene again replaces the meshes and materials of the same names
    // in place, so a demo maker's edited file can be tried before it is loaded.
    virtual bool checkScene(const char* path, const char** why) = 0;
    // Reads the file once and, when checkScene would pass those very bytes,
    // imports them: the meshes and materials of the same names are replaced
    // whole, or (false, why set) nothing changes. Nothing is reported.
    virtual bool reloadScene(const char* path, const char** why) = 0;
    // GL's material and light state and the shared records of it back to the
    // defaults the engine starts with, agreeing again (after drawing that is not
    // part of the demo, such as a warm-up).
    virtual void resetRenderState() = 0;
    // The registered object of that name, or a new one. The engine owns them.
    virtual IOvMesh* createMesh(const char* name) = 0;
    virtual IOvMesh* findMesh(const char* name) = 0;
    virtual IOvLight* createLight(const char* name) = 0;
    virtual IOvLight* findLight(const char* name) = 0;
    virtual IOvMaterial* createMaterial(const char* name) = 0;
    virtual IOvMaterial* findMaterial(const char* name) = 0;
    // A new empty queue; the caller owns it.
    virtual IOvRenderQueue* createRenderQueue() = 0;
    virtual IOvDisplay* getDisplay() = 0;
    virtual OvEngineNode* getRootNode() = 0;
};

// Needs the display's context current.
IOvEngine* createEngine(IOvDisplay* display);
