/*
 * Checks how meshes read from a 3DS file are drawn and queued. The fixture writes two cubes, one
 * per shading kind, to a scene file and loads it back, so the tests pass through the writer and
 * the loader as well as the renderer. Two tests draw through draw(), which restarts the GL record
 * just before rendering, and then look at the recorded calls or at pixels. The third fills a
 * render queue by hand and draws nothing.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "engine/engine_local.h"
#include "tests/engine/gl_recorder.h"
#include "tests/support/gl_support.h"
#include "tools/scene/scene_writer.h"

namespace {
// A unit cube with shared corners, every face made of two triangles.
SceneMesh cube(const std::string& name, const std::string& material) {
    SceneMesh m;
    m.name = name;
    // Bits 0, 1 and 2 of i pick the sign of x, y and z: corner 5 (binary 101) is at (0.5, -0.5,
    // 0.5).
    for (int i = 0; i < 8; ++i) m.points.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    // The corners run counter-clockwise seen from outside, so the face normals point outwards: 4,
    // 5, 7 gives +z. Both triangles of a quad start at q[0] and keep that order.
    const unsigned quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads) {
        m.faces.push_back({q[0], q[1], q[2], material});
        m.faces.push_back({q[0], q[2], q[3], material});
    }
    return m;
}
}  // namespace

class MeshTest : public HeadlessDisplayTest {
protected:
    void SetUp() override {
        HeadlessDisplayTest::SetUp();
        engine = createEngine(display);
        Scene scene;
        SceneMaterial smooth, flat;
        smooth.name = "smooth";
        smooth.shading = 2;
        flat.name = "flat";
        flat.shading = 1;
        scene.materials = {smooth, flat};
        scene.meshes = {cube("smoothcube", "smooth"), cube("flatcube", "flat")};
        ASSERT_TRUE(writeScene(dir.file("cubes.3ds"), scene));
        ASSERT_TRUE(engine->loadScene(dir.file("cubes.3ds").c_str()));
    }
    void TearDown() override {
        // The engine was created on the display, so it goes before the base class tears down.
        delete engine;
        HeadlessDisplayTest::TearDown();
    }
    // Draws the mesh lit from the upper left, turned to show three faces.
    void draw(const char* name) {
        display->getContextCanvas()->begin();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45, 640.0 / 480.0, 0.1, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Set up while the modelview matrix is still the identity. GL transforms a light's
        // position by the matrix current when it is sent, so after the rotations below the light
        // would turn with the cube.
        IOvLight* light = engine->createLight("key");
        const float direction[3] = {-0.3f, 0.5f, 1.0f};
        light->setDirection(direction);
        light->enable();
        glTranslatef(0, 0, -3);
        glRotatef(30, 1, 0, 0);
        glRotatef(40, 0, 1, 0);
        recordGl();
        engine->findMesh(name)->render();
        light->disable();
    }
    IOvEngine* engine = nullptr;
};

TEST_F(MeshTest, FlatGroupsSendOneFaceNormalPerVertexSmoothGroupsUseArrays) {
    draw("flatcube");
    EXPECT_EQ(countGl("glVertex3fv"), 36);
    ASSERT_EQ(countGl("glNormal3fv"), 36);
    std::vector<std::string> normals;
    for (const std::string& c : glCalls()) {
        if (c.rfind("glNormal3fv", 0) == 0) normals.push_back(c);
    }
    // Three normals in a row belong to one triangle: f = 1 compares entries 3, 4 and 5.
    for (size_t f = 0; f < 12; ++f) {
        EXPECT_EQ(normals[f * 3], normals[f * 3 + 1]);
        EXPECT_EQ(normals[f * 3], normals[f * 3 + 2]);
    }
    draw("smoothcube");
    EXPECT_EQ(countGl("glVertex3fv"), 0);
    EXPECT_EQ(countGl("glDrawElements 36"), 1) << "the whole group from its arrays in one call";
}

TEST_F(MeshTest, SmoothAndFlatCubesLookDifferent) {
    std::vector<std::array<unsigned char, 4>> flat, smooth;
    const int xs[] = {300, 320, 340, 290, 350};
    draw("flatcube");
    for (int x : xs) flat.push_back(pixel(x, 250));
    saveFrame(dir.file("flat.png"));
    draw("smoothcube");
    for (int x : xs) smooth.push_back(pixel(x, 250));
    EXPECT_NE(flat, smooth);
    // A black flat cube would also differ from a lit smooth one, so the sample at x = 320 must
    // show some light.
    EXPECT_GT(int(flat[1][0]) + flat[1][1] + flat[1][2], 0) << "the cube is lit";
}

TEST_F(MeshTest, RenderQueueKeepsOpaqueGroupsMeshOrderAndPreparesInPlace) {
    IOvMesh* a = engine->findMesh("flatcube");
    IOvMesh* b = engine->findMesh("smoothcube");
    OvRenderQueue* queue = static_cast<OvRenderQueue*>(engine->createRenderQueue());
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    queue->addMesh(a, identity);
    queue->addMesh(b, identity);
    ASSERT_EQ(queue->getOpaque().getCount(), 2u);
    // The mesh added last has its group at the head of the list.
    EXPECT_EQ(queue->getOpaque().getFirst()->object, b->getGroup(0));
    engine->findMaterial("smooth")->setBlendingEnabled(true);
    queue->clear();
    queue->addMesh(b, identity);
    EXPECT_EQ(queue->getOpaque().getCount(), 0u) << "blended groups are not queued";
    // Plain ints serve as objects because only their addresses are compared. With one matrix for
    // all three, the sorted order is the reverse of adding: z, y, x.
    int x = 1, y = 2, z = 3;
    queue->addTranslucentEntry(&x, identity);
    queue->addTranslucentEntry(&y, identity);
    queue->addTranslucentEntry(&z, identity);
    queue->prepare();
    OvRenderQueueEntry** first = queue->getSorted();
    EXPECT_EQ(first[0]->object, &z);
    EXPECT_EQ(first[2]->object, &x);
    // Two entries fit the array made for three, so the pointer and the capacity must stay.
    queue->clear();
    queue->addTranslucentEntry(&x, identity);
    queue->addTranslucentEntry(&y, identity);
    queue->prepare();
    EXPECT_EQ(queue->getSorted(), first);
    EXPECT_EQ(queue->getSortedCapacity(), 3u);
    delete queue;
}
