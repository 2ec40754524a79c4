// Scene: a lit 3D scene made with Olvaren's player kit. A crystal turns above a
// floor between six pillars, under a warm light; the music's marks
// move the camera from one viewpoint to the next and burst the crystal into
// sparks. The scene (data/scene.3ds) brings the meshes and their materials;
// the light, the camera and the sparks are the effect's own.
#include <olvaren/olvaren.h>

#include <algorithm>
#include <cmath>

namespace {
// Sparks that face the camera: each is a square across the view's right and
// up directions, which render() reads off the modelview before drawing.
class Sparks : public OvParticleSystem {
public:
    void facing(const float modelview[16]) {
        for (int i = 0; i < 3; ++i) right[i] = modelview[4 * i], up[i] = modelview[4 * i + 1];
    }
    void drawParticle(OvParticle* p) override {
        glColor4fv(p->colour);
        float w = p->size[0] * 0.5f, h = p->size[1] * 0.5f;
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        glBegin(GL_QUADS);
        for (const auto& c : corners) {
            glTexCoord2f((c[0] + 1) / 2, (c[1] + 1) / 2);
            glVertex3f(p->position[0] + c[0] * w * right[0] + c[1] * h * up[0],
                       p->position[1] + c[0] * w * right[1] + c[1] * h * up[1],
                       p->position[2] + c[0] * w * right[2] + c[1] * h * up[2]);
        }
        glEnd();
    }

private:
    float right[3] = {1, 0, 0}, up[3] = {0, 1, 0};
};

// The night sky behind everything. GL state that materials cover changes
// through materials only: the sky's lets the depth buffer be cleared.
class Sky : public OvDemoEffect {
public:
    using OvDemoEffect::OvDemoEffect;
    ~Sky() override { delete clearing; }
    bool init() override {
        clearing = ovEngine()->createMaterial("sky");
        clearing->setDepthWriteEnabled(true);
        return true;
    }
    bool render(IOvCanvas*) override {
        clearing->apply();
        glClearColor(0.04f, 0.05f, 0.10f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return true;
    }

private:
    IOvMaterial* clearing = nullptr;  // owned
};

// The floor, the pillars and the turning crystal, seen from a camera that
// glides to viewpoint n on "camera" n; "burst" throws sparks out of the crystal.
// The light hangs above the crystal.
class Stage : public OvDemoEffect {
public:
    Stage(OvEffectType* type, const char* name) : OvDemoEffect(type, name) {
        sparks.create(600);
        OvParticleParams* p = sparks.getParams();
        p->position[1] = 2.2f;
        p->speedMin = 4, p->speedMax = 9;
        p->spreadMin = 0, p->spreadMax = 1.2f;  // radians from straight up
        p->acceleration[1] = -7;
        const float hot[4] = {1, 0.85f, 0.4f, 1}, warm[4] = {1, 0.45f, 0.1f, 1};
        std::copy(hot, hot + 4, p->colourMax);
        std::copy(warm, warm + 4, p->colourMin);
        p->sizeMin[0] = p->sizeMin[1] = 0.25f;
        p->sizeMax[0] = p->sizeMax[1] = 0.45f;
        p->lifeMin = 1.2f, p->lifeMax = 2.2f;
    }
    ~Stage() override {
        delete light;
        delete glow;
    }
    bool init() override {
        IOvEngine* engine = ovEngine();
        floor = engine->findMesh("floor");
        crystal = engine->findMesh("crystal");
        pillars = engine->findMesh("pillars");
        if (!floor || !crystal || !pillars) return false;
        light = engine->createLight("stage light");
        const float ambient[4] = {0.25f, 0.25f, 0.3f, 1}, diffuse[4] = {1, 0.85f, 0.65f, 1};
        const float specular[4] = {1, 1, 1, 1}, above[3] = {1, 6.5f, 2};
        light->setType(OV_LIGHT_POSITIONAL);
        light->setAmbient(ambient);
        light->setDiffuse(diffuse);
        light->setSpecular(specular);
        light->setPosition(above);
        // The sparks glow: the spark image, added onto what is behind them.
        glow = engine->createMaterial("stage sparks");
        glow->setBlendingEnabled(true);
        glow->setBlendSource(GL_SRC_ALPHA);
        glow->setBlendDestination(GL_ONE);
        glow->setDepthTestEnabled(true);
        glow->setTextureName("data/spark.png");
        return true;
    }
    bool notify(int attribute, const char* value) override {
        if (attribute == attributeId("camera")) {
            long n = parseInteger(value);
            if (n >= 0 && n < kViewpoints) {
                eye(from);
                to = static_cast<int>(n);
                moved = getAge();
            }
            return true;
        }
        if (attribute == attributeId("burst")) {
            sparks.getParams()->rate = 900;
            sparks.start();
            burst = getAge();
            return true;
        }
        return OvDemoEffect::notify(attribute, value);
    }
    bool update(float seconds) override {
        if (!OvDemoEffect::update(seconds)) return false;
        // A quarter of a second of sparks, which then fly on until they fade.
        if (getAge() - burst > 0.25f) sparks.getParams()->rate = 0;
        return sparks.update(seconds);
    }
    bool render(IOvCanvas*) override {
        pushPerspective(55, ovAspect(), 0.5f, 100);
        glPushMatrix();
        glLoadIdentity();
        float at[3];
        eye(at);
        gluLookAt(at[0], at[1], at[2], 0, 1.8, 0, 0, 1, 0);
        light->enable();  // its place goes through the camera
        floor->render();
        pillars->render();
        glPushMatrix();
        glTranslatef(0, 0.25f * std::sin(getAge() * 1.7f), 0);
        glRotatef(getAge() * 40, 0, 1, 0);
        crystal->render();
        glPopMatrix();
        light->disable();
        float modelview[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        sparks.facing(modelview);
        glow->apply();
        sparks.render();
        glPopMatrix();
        popProjection();
        return true;
    }

private:
    enum { kViewpoints = 4 };
    // Where the camera is now: on its way from `from` to viewpoint `to` for a
    // second and a half, easing in and out.
    void eye(float out[3]) const {
        static const float viewpoints[kViewpoints][3] = {{0, 4, 14}, {11, 7, 5}, {-9, 2.5f, 9}, {0, 13, 3}};
        float t = std::min(1.0f, (getAge() - moved) / 1.5f);
        float s = t * t * (3 - 2 * t);
        for (int i = 0; i < 3; ++i) out[i] = from[i] + (viewpoints[to][i] - from[i]) * s;
    }

    IOvMesh* floor = nullptr;    // the engine's
    IOvMesh* crystal = nullptr;  // the engine's
    IOvMesh* pillars = nullptr;  // the engine's
    IOvLight* light = nullptr;   // owned
    IOvMaterial* glow = nullptr; // owned
    Sparks sparks;
    float from[3] = {0, 4, 14};
    int to = 0;
    float moved = -10, burst = -10;
};

OvDemoDescription scene() {
    OvDemoDescription d;
    d.program = "scene";
    d.title = "Scene";
    d.version = "1.0";
    d.music = "data/music.xm";
    d.images = {{"data/spark.png", 1, OV_TEXTURE_MIPMAPS}};
    d.scenes = {"data/scene.3ds"};
    d.layers = {"sky", "stage"};
    d.types = {{"sky", "sky", {}, ovMakeEffectType<Sky>},
               {"stage", "stage", {"camera", "burst"}, ovMakeEffectType<Stage>}};
    d.score = {
        ovQuitOn(0x00),
        ovCreateOn(0x01, "stage", "stage"),
        ovNotifyOn(0x02, "stage", "camera", "1"),
        ovNotifyOn(0x03, "stage", "camera", "2"),
        ovNotifyOn(0x04, "stage", "camera", "3"),
        ovNotifyOn(0x05, "stage", "camera", "0"),
        ovNotifyOn(0x10, "stage", "burst"),
    };
    d.background = "sky";
    return d;
}
}  // namespace

OV_DEMO(scene)
