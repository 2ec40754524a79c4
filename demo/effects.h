// The demo's nine effects. Each is made by its type (ovMakeEffectType<DemoX>)
// with a constructor (type, name) that sets its fixed state and draws its random
// numbers; its type calls init(), which finds its resources, and puts it in
// its layer.
// Lights and materials an effect creates are its own and go with it; meshes and
// textures it finds belong to the engine and the display.
#pragma once

#include "demo/quad.h"
#include "olvaren.h"

// The background: clears colour and depth to a colour that fades over half a
// second to each "color" notification. Drawn first, in the background layer.
class DemoSuper : public OvDemoEffect {
public:
    using OvDemoEffect::OvDemoEffect;
    bool update(float seconds) override;
    bool render(IOvCanvas* canvas) override;
    // It only clears; the depth it clears is for the effects in front.
    bool drawsWithDepth() const override { return false; }
    bool notify(int attribute, const char* value) override;
    const float* getColour() const { return current; }

private:
    float previous[3] = {0, 0, 0};
    float target[3] = {0, 0, 0};
    float current[3] = {0, 0, 0};
    float changeTime = 0;
};

// A tesseract of 32 lines turning in three planes; "vibrate" shakes it for a second.
class DemoIntro : public OvDemoEffect {
public:
    DemoIntro(OvEffectType* type, const char* name);
    ~DemoIntro() override;
    bool render(IOvCanvas* canvas) override;
    // The lines are drawn with the depth test off.
    bool drawsWithDepth() const override { return false; }
    bool notify(int attribute, const char* value) override;
    // Vertex i as drawn at the current age (before the perspective divide by w + 3
    // is applied by the caller).
    void transformed(int i, float out[4]) const;
    // The shake offset of the current frame; false when not shaking.
    bool shake(float out[2]) const;

private:
    float (*vertices)[4];  // owned, 16 points
    float vibrateStart = 0;
    bool vibrating = false;
};

// Six cubes in a row, white above an invisible floor and green mirrored below;
// each "note" kicks one cube up.
class DemoOrgan : public OvDemoEffect {
public:
    DemoOrgan(OvEffectType* type, const char* name);
    ~DemoOrgan() override;
    bool init() override;
    bool update(float seconds) override;
    bool render(IOvCanvas* canvas) override;
    bool notify(int attribute, const char* value) override;

    struct Cube {
        float position[3];
        float velocity[3];
        float acceleration[3];
    };
    const Cube& getCube(int i) const { return cubes[i]; }

private:
    IOvMesh* white = nullptr;
    IOvMesh* green = nullptr;
    IOvLight* light = nullptr;  // owned
    Cube cubes[6];
};

// The fries: four materials flash on "light" and fade back to the base colour;
// each flash sets the mesh rocking about a new random axis.
class DemoPommes : public OvDemoEffect {
public:
    DemoPommes(OvEffectType* type, const char* name);
    ~DemoPommes() override;
    bool init() override;
    bool update(float seconds) override;
    bool render(IOvCanvas* canvas) override;
    bool notify(int attribute, const char* value) override;
    bool isFlashing(int i) const { return flashing[i]; }
    const float* getBase() const { return base; }

private:
    void drawAxis();

    IOvMesh* mesh = nullptr;
    IOvLight* light = nullptr;  // owned
    float flashStart[4] = {0, 0, 0, 0};
    bool flashing[4] = {false, false, false, false};
    float lastFlash = 0;
    IOvMaterial* materials[4] = {nullptr, nullptr, nullptr, nullptr};
    float base[4] = {0, 0, 0, 0};
    float axis[3] = {0, 0, 1};
};

// Seven nodding figures; "member" points at one with a line, a cursor and its
// caption; "explode" bursts figure 4 into particles.
class DemoCredits : public OvDemoEffect {
public:
    DemoCredits(OvEffectType* type, const char* name);
    ~DemoCredits() override;
    bool init() override;
    bool update(float seconds) override;
    bool render(IOvCanvas* canvas) override;
    bool notify(int attribute, const char* value) override;

    // Where the pointer line to a member starts, in the overlay's 0..10 across:
    // above the figure, whose place on screen depends on the window's aspect.
    static float pointerX(unsigned member, float aspect);
    bool isPointing() const { return pointing; }
    unsigned getPointedMember() const { return pointedMember; }
    bool isExploded() const { return exploded; }
    const OvParticleSystem& getBurst() const { return burst; }
    enum { kMembers = 7 };

private:
    IOvMesh* figures[kMembers] = {};
    IOvTexture* captions[kMembers] = {};
    IOvLight* light = nullptr;  // owned
    OvParticleSystem burst;
    bool exploded = false;
    unsigned pointedMember = 0;
    float pointTime = 0;
    bool pointing = false;
    float nodAxes[kMembers][3];
    float nodPeriods[kMembers];
    float nodTimers[kMembers];
    IOvMaterial* lineMaterial = nullptr;   // owned
    IOvMaterial* textMaterial = nullptr;   // owned
    IOvMaterial* burstMaterial = nullptr;  // owned
};

// The olive on its stick, spinning at a rate and about an axis the score changes.
class DemoOlive : public OvDemoEffect {
public:
    DemoOlive(OvEffectType* type, const char* name);
    ~DemoOlive() override;
    bool init() override;
    bool render(IOvCanvas* canvas) override;
    bool notify(int attribute, const char* value) override;
    float getSpeed() const { return speed; }
    const float* getAxis() const { return axis; }

private:
    IOvMesh* mesh = nullptr;
    IOvLight* light = nullptr;  // owned
    float axis[3];
    float speed = 200;
};

// Nine letters in two rows spinning about their vertical axes; "stop" lets each
// finish its turn and rest facing the camera.
class DemoHyper : public OvDemoEffect {
public:
    DemoHyper(OvEffectType* type, const char* name);
    ~DemoHyper() override;
    bool init() override;
    bool update(float seconds) override;
    bool render(IOvCanvas* canvas) override;
    bool notify(int attribute, const char* value) override;
    float getAngle(int i) const { return angles[i]; }
    void setAngle(int i, float a) { angles[i] = a; }
    enum { kLetters = 9 };

private:
    float angles[kLetters];
    IOvMesh* letters[kLetters] = {};
    IOvLight* light = nullptr;  // owned
    bool stopping = false;
};

// Drifting symbols under a coarse pixel lens in which faces bob up.
class DemoLens : public OvDemoEffect {
public:
    DemoLens(OvEffectType* type, const char* name);
    ~DemoLens() override;
    bool init() override;
    bool update(float seconds) override;
    bool render(IOvCanvas* canvas) override;
    enum { kSymbols = 8, kFaces = 7 };
    float* getSymbolPlace(int i) { return places[i]; }
    // The face shown and its centre height at the current age.
    int faceIndex() const;
    float faceHeight() const;

private:
    // The symbols over a cleared picture; on the screen, only around the pane.
    void drawSymbols();
    void drawSymbolsAroundPane(int width, int height);

    IOvTexture* symbols[kSymbols] = {};
    IOvTexture* faces[kFaces] = {};
    float places[kSymbols][2];
    IOvCanvas* lensCanvas = nullptr;    // owned
    IOvTexture* lensTexture = nullptr;  // owned
    IOvMaterial* faceMaterial = nullptr;    // owned
    IOvMaterial* symbolMaterial = nullptr;  // owned
    IOvMaterial* lensMaterial = nullptr;    // owned
};

// A stream of 200 pulsing blobs; the lead blob carries the greeting sign, which
// changes each time it wraps around.
class DemoGreets : public OvDemoEffect {
public:
    DemoGreets(OvEffectType* type, const char* name);
    ~DemoGreets() override;
    bool init() override;
    bool update(float seconds) override;
    bool render(IOvCanvas* canvas) override;
    // Beads, pole and sign are drawn with the depth test off (its material's).
    bool drawsWithDepth() const override { return false; }
    struct Blob {
        float phase;
        float wave;
        float x;
        unsigned image;
    };
    enum { kBlobs = 200, kBlobImages = 13, kGreetings = 10 };
    const Blob& getBlob(int i) const { return blobs[i]; }
    unsigned getGreeting() const { return greeting; }
    // A blob's half size at an age: it pulses between 0 and 0.55 (kBlobQuad).
    static float blobHalfSize(float age, float phase);

private:
    Blob blobs[kBlobs];
    IOvTexture* blobImages[kBlobImages] = {};
    IOvMaterial* material = nullptr;  // owned
    IOvTexture* greetings[kGreetings] = {};
    unsigned greeting = 0;
};

// Effects that draw with a projection of their own push it over the script's and
// pop it again; the matrix mode is the modelview afterwards in both cases.
void pushPerspective(float fovy);
// Gives an effect its light, named after it (replacing and destroying one it
// held); false when the engine cannot make it.
bool takeLight(IOvLight*& light, const char* effectName);
