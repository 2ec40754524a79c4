// Materials and lights against the GL calls they make.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>

#include "core/error.h"
#include "engine/engine_local.h"
#include "tests/engine/gl_recorder.h"
#include "tests/support/gl_support.h"

using Calls = std::vector<std::string>;

// Tests which GL calls materials and lights make, and which they leave out because GL already
// holds the value. A test calls recordGl() to empty the record just before the step it looks at.
// Comparing the whole of glCalls() also proves that nothing else was sent, while countGl() looks
// at one kind of call and ignores the rest.
class StateTest : public HeadlessDisplayTest {
protected:
    void SetUp() override {
        HeadlessDisplayTest::SetUp();
        engine = createEngine(display);
        // A known starting point: the record and GL agree on a plain material.
        engine->createMaterial("plain")->apply();
        recordGl();
    }
    void TearDown() override {
        delete engine;
        HeadlessDisplayTest::TearDown();
    }
    // createMaterial() alone gives an unlit material, whose colours are not sent, so tests that
    // need colours or depth state start from this one.
    IOvMaterial* lit(const char* name) {
        IOvMaterial* m = engine->createMaterial(name);
        m->setLightingEnabled(true);
        m->setDepthTestEnabled(true);
        m->setDepthWriteEnabled(true);
        return m;
    }
    IOvEngine* engine = nullptr;
};

TEST_F(StateTest, SameMaterialTwiceSendsOnlyTheTextureBind) {
    IOvMaterial* m = lit("twice");
    const float red[4] = {1, 0, 0, 1};
    m->setDiffuse(red);
    m->setTextureName("default");
    m->apply();
    // Shows that the first apply() did send state; otherwise the short list after the second would
    // prove nothing.
    EXPECT_GT(glCalls().size(), 3u);
    recordGl();
    m->apply();
    EXPECT_EQ(glCalls(), (Calls{"glBindTexture"}));
}

TEST_F(StateTest, DepthMaskFollowsEachMaterialAndWritingAloneAlwaysPasses) {
    IOvMaterial* a = lit("A");
    IOvMaterial* b = lit("B");
    b->setDepthWriteEnabled(false);
    // GL writes no depth while the depth test is off. A material that writes without testing
    // therefore keeps the test on with a function that always passes.
    IOvMaterial* writeOnly = engine->createMaterial("writer");
    writeOnly->setDepthWriteEnabled(true);
    a->apply();
    EXPECT_EQ(countGl("glEnable 0xB71"), 1);  // GL_DEPTH_TEST
    recordGl();
    b->apply();
    EXPECT_EQ(glCalls(), (Calls{"glDepthMask 0"}));
    recordGl();
    a->apply();
    EXPECT_EQ(glCalls(), (Calls{"glDepthMask 1"}));
    recordGl();
    writeOnly->apply();
    EXPECT_EQ(countGl("glDepthFunc 0x207"), 1);  // GL_ALWAYS
    recordGl();
    a->apply();
    EXPECT_EQ(countGl("glDepthFunc 0x201"), 1);  // GL_LESS again
    // Asks GL itself, since the record shows only what was sent.
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_TRUE(mask);
}

TEST_F(StateTest, ColoursGoToTheFaceThatIsNotCulledAndOnlyWhenLit) {
    IOvMaterial* front = lit("culledFront");
    front->setCullingEnabled(true);
    front->setCullFace(GL_FRONT);
    const float blue[4] = {0, 0, 1, 1};
    front->setAmbient(blue);
    // With front faces culled only back faces are seen, so the ambient colour goes to GL_BACK.
    front->apply();
    EXPECT_EQ(countGl("glCullFace 0x404"), 1);
    EXPECT_EQ(countGl("glMaterialfv 0x405 0x1200 0,0,1,1"), 1);  // GL_BACK, GL_AMBIENT

    IOvMaterial* open = lit("noCulling");
    // The cull face is set but culling stays off, so it is neither sent nor used to choose the
    // face for the colours.
    open->setCullFace(GL_FRONT);
    const float green[4] = {0, 1, 0, 1};
    open->setAmbient(green);
    recordGl();
    open->apply();
    EXPECT_EQ(countGl("glCullFace"), 0);
    EXPECT_EQ(countGl("glMaterialfv 0x404 0x1200 0,1,0,1"), 1);  // GL_FRONT

    IOvMaterial* unlit = engine->createMaterial("unlit");
    const float white[4] = {1, 1, 1, 1};
    unlit->setDiffuse(white);
    recordGl();
    unlit->apply();
    EXPECT_EQ(countGl("glMaterialfv"), 0);
}

TEST_F(StateTest, TextureCoordinatesAndTheUntexturedSwitch) {
    IOvMaterial* m = engine->createMaterial("generated");
    m->setTextureName("default");
    // A coordinate that is no GL name is taken as S, which the glEnable of GL_TEXTURE_GEN_S below
    // confirms.
    m->setTexGenEnabled(12345, true);  // means S
    m->setTexGenMode(GL_S, GL_OBJECT_LINEAR);
    // This plane makes s = 2 * z in object space: z = 0.5 gives s = 1.
    const float plane[4] = {0, 0, 2, 0};
    m->setObjectPlane(GL_S, plane);
    m->apply();
    EXPECT_EQ(countGl("glEnable 0xC60"), 1);  // GL_TEXTURE_GEN_S
    EXPECT_EQ(countGl("glTexGenfv 0x2000 0x2501 0,0,2,0"), 1);
    EXPECT_EQ(countGl("glEnable 0xDE1"), 1);  // GL_TEXTURE_2D
    recordGl();
    // Going untextured costs one call: the generated S coordinate is left enabled.
    engine->findMaterial("plain")->apply();
    EXPECT_EQ(glCalls(), (Calls{"glDisable 0xDE1"}));
    recordGl();
    // Equal to the material in force and without a texture to bind, so there is nothing to send.
    engine->createMaterial("plain2")->apply();
    EXPECT_TRUE(glCalls().empty());

    IOvMaterial* missing = engine->createMaterial("lost");
    missing->setTextureName("nowhere");
    missing->apply();
    // The whole log is compared, so this also shows that the steps before reported nothing.
    EXPECT_EQ(errors.logText(), "Module: Engine\r\nUnable to find texture 'nowhere' for material 'lost'.\r\n");
}

TEST_F(StateTest, LightsTakeFreeGlLightsAndSendOnlyWhatChanged) {
    GLint count = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &count);
    // The steps below need nine lights to be exactly one too many.
    ASSERT_EQ(count, 8);
    std::vector<IOvLight*> lights;
    for (int i = 0; i < 9; ++i) lights.push_back(engine->createLight(("light" + std::to_string(i)).c_str()));
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(lights[i]->enable());
    EXPECT_FALSE(lights[8]->enable());
    lights[3]->disable();
    EXPECT_TRUE(lights[8]->enable());
    // 0x4003 is GL_LIGHT0 + 3. The two calls are the first enabling of lights[3] and that of
    // lights[8] after it.
    EXPECT_EQ(countGl("glEnable 0x4003"), 2) << "the ninth takes the freed GL light 3";
    for (IOvLight* l : lights) l->disable();

    // Re-enabled on the same GL light with the same colours: only the position.
    IOvLight* a = lights[0];
    recordGl();
    a->enable();
    // 0x1203 is GL_POSITION; the last component, 0, makes the light directional.
    EXPECT_EQ(glCalls(), (Calls{"glEnable 0x4000", "glLightfv 0 0x1203 0,0,1,0"}));
    a->disable();
    // This light comes back on GL light 1 although light 0 is free, as the position call further
    // down shows.
    IOvLight* b = lights[1];
    recordGl();
    b->enable();
    EXPECT_EQ(countGl("glLightfv"), 1) << "equal colours on the same GL light";

    const float position[3] = {1, 2, 3};
    recordGl();
    b->setPosition(position);
    EXPECT_TRUE(glCalls().empty()) << "a directional light sends no position";
    // The position stored above goes out only now, with a last component of 1 for a light at a
    // point.
    b->setType(OV_LIGHT_POSITIONAL);
    EXPECT_EQ(glCalls(), (Calls{"glLightfv 1 0x1203 1,2,3,1"}));
    const float ambient[4] = {0, 0, 0, 0};
    recordGl();
    b->setAmbient(ambient);
    EXPECT_TRUE(glCalls().empty());
    // A plain write through the returned pointer, which cannot itself make a GL call.
    b->getDiffuse()[0] = 0.5f;
    EXPECT_TRUE(glCalls().empty());
    b->disable();
}
