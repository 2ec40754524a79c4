/*
 * Tests how the engine imports 3DS scenes. Most tests build a Scene in memory, write it to a
 * temporary file, load it and then inspect the resulting meshes, materials and error log; others
 * patch the written bytes or load stored fixture files. loadScene returns true even for a scene it
 * refuses or converts only in part, so the log is what tells these outcomes apart. The log grows
 * during a test, so tests that load several files remember its length and look only at the text
 * added after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/error.h"
#include "engine/engine_local.h"
#include "storage/storage.h"
#include "tests/support/gl_support.h"
#include "tools/scene/scene_writer.h"

namespace {
// Builds one triangle for each material name, in a row along x. Points come in pairs at (i,0) and
// (i,1), one pair more than there are faces: four names give 10 points and 4 triangles, one name
// gives 4 points and 1 triangle.
SceneMesh quadStrip(const std::string& name, const std::vector<std::string>& materials) {
    SceneMesh mesh;
    mesh.name = name;
    for (size_t i = 0; i <= materials.size(); ++i) {
        mesh.points.push_back({float(i), 0, 0});
        mesh.points.push_back({float(i), 1, 0});
    }
    for (size_t i = 0; i < materials.size(); ++i) {
        unsigned b = static_cast<unsigned>(i * 2);
        // Face i starts at point 2i and takes the lower left, lower right and upper left corners.
        // That order is counter-clockwise seen from +z, so the normals point to +z, which the
        // first test relies on.
        mesh.faces.push_back({b, b + 2, b + 1, materials[i]});
    }
    return mesh;
}

// The first test expects shading 2 to become GL_SMOOTH and 3, the default here, to become GL_FLAT.
SceneMaterial material(const std::string& name, int shading = 3, bool twoSided = false) {
    SceneMaterial m;
    m.name = name;
    m.shading = shading;
    m.twoSided = twoSided;
    return m;
}
}  // namespace

// Gives each test a fresh engine. The base fixture is set up before the engine is created and torn
// down after it is deleted, so the engine lives wholly inside it.
class ImportTest : public HeadlessDisplayTest {
protected:
    void SetUp() override {
        HeadlessDisplayTest::SetUp();
        engine = createEngine(display);
    }
    void TearDown() override {
        delete engine;
        HeadlessDisplayTest::TearDown();
    }
    std::string write(const Scene& scene, const std::string& name = "scene.3ds") {
        // Calls that use the default name share one path, so tests that need several files at once
        // pass their own names.
        std::string path = dir.file(name);
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return
        // void. The path is returned even when writing failed.
        EXPECT_TRUE(writeScene(path, scene));
        return path;
    }
    // Owned by the fixture. It starts as null so that the delete in TearDown does nothing if SetUp
    // ended before the engine was made.
    IOvEngine* engine = nullptr;
};

TEST_F(ImportTest, GroupsFollowFirstUseNewestFirstAndMaterialsTakeTheFileValues) {
    Scene scene;
    scene.materials = {material("A", 2, true), material("B", 3), material("C", 1)};
    scene.meshes.push_back(quadStrip("strip", {"A", "B", "A", "C"}));
    ASSERT_TRUE(engine->loadScene(write(scene).c_str()));
    // The mesh was written as "strip"; finding it as "STRIP" shows that lookup ignores case.
    IOvMesh* mesh = engine->findMesh("STRIP");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getGroupCount(), 3u);
    // Materials are first used in the order A, B, C, and the groups come out reversed. A has two
    // faces because the strip uses it twice.
    const char* order[] = {"C", "B", "A"};
    const unsigned faces[] = {1, 1, 2};
    for (unsigned g = 0; g < 3; ++g) {
        EXPECT_STREQ(mesh->getGroup(g)->material->getName(), order[g]);
        EXPECT_EQ(mesh->getGroup(g)->faceCount, faces[g]);
        EXPECT_EQ(mesh->getGroup(g)->indexCount, faces[g] * 3);
    }
    // A owns faces 0 and 2, which start at points 0 and 4. Entries 0 to 2 belong to the first
    // face, so entry 3 is the first index of the second.
    EXPECT_EQ(mesh->getGroup(2)->indices[3], 4u) << "the second A face starts at point 4";
    IOvMaterial* a = engine->findMaterial("A");
    EXPECT_FALSE(a->isCullingEnabled());
    EXPECT_EQ(a->getShadeModel(), GLenum(GL_SMOOTH));
    IOvMaterial* b = engine->findMaterial("B");
    EXPECT_TRUE(b->isCullingEnabled());
    EXPECT_EQ(b->getCullFace(), GLenum(GL_BACK));
    EXPECT_EQ(b->getShadeModel(), GLenum(GL_FLAT));
    EXPECT_TRUE(b->isLightingEnabled() && b->isDepthTestEnabled() && b->isDepthWriteEnabled());
    EXPECT_FLOAT_EQ(b->getDiffuse()[0], 0.8f);
    // The strip has no texels, so the coordinates are expected to be zero.
    EXPECT_EQ(mesh->getVertex(3)->u, 0.0f);
    EXPECT_EQ(mesh->getVertex(mesh->getVertexCount()), nullptr);
    // Four faces put the points at x from 0 to 4 and y from 0 to 1, so the centre is (2, 0.5). The
    // corners are farthest from it, 2 along x and 0.5 along y, which gives the radius sqrt(4 +
    // 0.25) checked below.
    EXPECT_NEAR(mesh->getData()->centre[0], 2.0f, 1e-6);
    EXPECT_NEAR(mesh->getFace(0)->normal[2], 1.0f, 1e-6);
    EXPECT_NEAR(mesh->getVertex(0)->normal[2], 1.0f, 1e-6);
    EXPECT_NEAR(mesh->getData()->radius, std::sqrt(4.0f + 0.25f), 1e-5);
    EXPECT_EQ(errors.logText(), "");
}

TEST_F(ImportTest, TexelsAreKeptAndSecondLoadReusesTheObjects) {
    Scene scene;
    scene.materials = {material("Stone")};
    SceneMesh mesh = quadStrip("tile", {"Stone"});
    // The four points get u values 0, 0.25, 0.5 and 0.75, so vertex 2 must have 0.5.
    for (size_t i = 0; i < mesh.points.size(); ++i) mesh.texels.push_back({0.25f * i, 0.5f});
    scene.meshes.push_back(mesh);
    std::string path = write(scene);
    ASSERT_TRUE(engine->loadScene(path.c_str()));
    IOvMesh* first = engine->findMesh("tile");
    IOvMaterial* stone = engine->findMaterial("stone");
    // This name is not in the file, so it survives the second load only if the existing material
    // is neither replaced nor reset.
    stone->setTextureName("kept");
    EXPECT_FLOAT_EQ(first->getVertex(2)->u, 0.5f);
    ASSERT_TRUE(engine->loadScene(path.c_str()));
    // Comparing pointers shows that the mesh is refilled in place, so pointers held from the first
    // load stay usable. The face count of 1 below shows that the old faces were replaced, not
    // added to.
    EXPECT_EQ(engine->findMesh("tile"), first);
    EXPECT_EQ(engine->findMaterial("stone"), stone);
    EXPECT_STREQ(stone->getTextureName(), "kept");
    EXPECT_EQ(first->getFaceCount(), 1u);
}

// An edited scene is tried quietly before it is loaded over the old one: only a
// file that would import whole is taken, and it refills the same mesh. A reload
// converts the very bytes it checked, or changes nothing, and reports nothing.
TEST_F(ImportTest, CheckAndReloadTakeOnlyAnEditedSceneThatImportsWhole) {
    Scene scene;
    scene.materials = {material("m")};
    scene.meshes.push_back(quadStrip("edited", {"m"}));
    ASSERT_TRUE(engine->loadScene(write(scene).c_str()));
    IOvMesh* mesh = engine->findMesh("edited");

    Scene longer = scene;
    longer.meshes[0] = quadStrip("edited", {"m", "m", "m"});
    Scene strangeMaterial = scene;
    strangeMaterial.materials = {material("other")};
    // The scene defines "other", but its face asks for "unknown", which neither the file nor the
    // engine has.
    strangeMaterial.meshes[0] = quadStrip("edited", {"unknown"});
    Scene knownMaterial = scene;
    knownMaterial.materials.clear();  // "m" is already loaded
    Scene defaultMaterial = scene;  // in the file, but never made by the engine
    defaultMaterial.materials = {material("Default")};
    defaultMaterial.meshes[0] = quadStrip("edited", {"Default"});
    Scene someTexels = scene;
    // One texel for a mesh of four points.
    someTexels.meshes[0].texels = {{0, 0}};
    std::string whole = readWholeFile(write(scene));
    struct Case {
        const char* name;
        std::string bytes;
        std::string why;  // "" when the scene would import
        // The rows share one mesh, so their order matters: "longer" raises it to 3 faces, the next
        // row brings it back to 1, and each refused row must then leave that 1 alone.
        unsigned faces;   // the mesh's after the reload
    } cases[] = {
        {"longer", readWholeFile(write(longer, "a.3ds")), "", 3},
        {"material already loaded", readWholeFile(write(knownMaterial, "b.3ds")), "", 1},
        {"undefined material", readWholeFile(write(strangeMaterial, "c.3ds")),
         "a face uses a material the scene does not define", 1},
        {"the default material", readWholeFile(write(defaultMaterial, "e.3ds")),
         "a face uses a material the scene does not define", 1},
        {"texels for one point", readWholeFile(write(someTexels, "d.3ds")),
         "a mesh has texture coordinates for some points only", 1},
        {"half a file", whole.substr(0, whole.size() / 2), "the file chunk runs past the end of the data", 1},
        {"empty", "", "is no 3DS scene", 1},
    };
    // The check after the loop compares with this length, so neither checks nor reloads may have
    // added a line.
    size_t logged = errors.logText().size();
    for (const Case& c : cases) {
        dir.write("try.3ds", c.bytes);
        const char* why = nullptr;
        bool ok = engine->checkScene(dir.file("try.3ds").c_str(), &why);
        EXPECT_EQ(ok, c.why.empty()) << c.name;
        EXPECT_EQ(std::string(why ? why : ""), c.why) << c.name;
        // Cleared so that the reason compared below can only come from reloadScene and not from
        // the check before it.
        why = nullptr;
        EXPECT_EQ(engine->reloadScene(dir.file("try.3ds").c_str(), &why), c.why.empty()) << c.name;
        EXPECT_EQ(std::string(why ? why : ""), c.why) << c.name;
        EXPECT_EQ(engine->findMesh("edited"), mesh) << c.name;
        EXPECT_EQ(mesh->getFaceCount(), c.faces) << c.name;
    }
    EXPECT_EQ(errors.logText().size(), logged) << "a check logs nothing: " << errors.logText();
    const char* why = nullptr;
    EXPECT_FALSE(engine->checkScene(dir.file("none.3ds").c_str(), &why));
    EXPECT_STREQ(why, "cannot be read");
    EXPECT_TRUE(errors.boxes().empty());
    EXPECT_EQ(mesh->getFaceCount(), 1u) << "a failed check or reload changes nothing";

    // The same edited bytes now go through the ordinary load, which must also refill the existing
    // mesh and bring it to 3 faces.
    ASSERT_TRUE(engine->loadScene(dir.file("a.3ds").c_str()));
    EXPECT_EQ(engine->findMesh("edited"), mesh);
    EXPECT_EQ(mesh->getFaceCount(), 3u);
}

TEST_F(ImportTest, DefaultMaterialIsSkippedAndItsFacesAreReported) {
    Scene scene;
    scene.materials = {material("Default"), material("_HOLE_"), material("real")};
    scene.meshes.push_back(quadStrip("broken", {"real", "Default"}));
    // The load succeeds although the mesh cannot be converted; the problem shows only in the log.
    ASSERT_TRUE(engine->loadScene(write(scene).c_str()));
    EXPECT_EQ(engine->findMaterial("default"), nullptr);
    EXPECT_EQ(engine->findMaterial("_hole_"), nullptr);
    EXPECT_EQ(errors.logText(), "Module: Engine\r\nPolygon in mesh 'broken' uses undefined material 'Default'.\r\n");
    IOvMesh* mesh = engine->findMesh("broken");
    ASSERT_NE(mesh, nullptr);
    // The first face uses the valid material "real", yet it gets no group either: one bad face
    // empties the whole mesh.
    EXPECT_EQ(mesh->getGroupCount(), 0u) << "a mesh whose conversion stopped is not drawn";
    // Nothing is asserted here; the point is that rendering a mesh without groups does not crash.
    mesh->render();
}

TEST_F(ImportTest, MissingForeignAndDamagedFiles) {
    // Only the file that does not exist makes loadScene return false; the text file and the
    // damaged scene below return true.
    EXPECT_FALSE(engine->loadScene(dir.file("none.3ds").c_str()));
    dir.write("text.3ds", "this is not a scene, just some words of text");
    EXPECT_TRUE(engine->loadScene(dir.file("text.3ds").c_str()));
    EXPECT_EQ(engine->findMesh("this"), nullptr);

    // A face that uses point 9 of a four-point mesh: refused before lib3ds reads it.
    Scene scene;
    scene.materials = {material("m")};
    scene.meshes.push_back(quadStrip("bad", {"m"}));
    std::string bytes = readWholeFile(write(scene));
    size_t at = bytes.find(std::string("\x20\x41", 2));  // the face array chunk
    ASSERT_NE(at, std::string::npos);
    // A chunk header takes 6 bytes, a 2-byte id and a 4-byte length, and the face count takes 2
    // more. The low byte of the first index follows. It was 0, and valid indices are 0 to 3.
    bytes[at + 6 + 2] = 9;  // first index of the first face
    dir.write("bad.3ds", bytes);
    size_t before = errors.logText().size();
    EXPECT_TRUE(engine->loadScene(dir.file("bad.3ds").c_str()));
    EXPECT_EQ(engine->findMesh("bad"), nullptr);
    EXPECT_EQ(errors.logText().substr(before),
              "Module: Engine\r\nScene '" + dir.file("bad.3ds") +
                  "' refused before reading: a face uses a point that does not exist\r\n");
}

TEST_F(ImportTest, ChunkCheckerRefusesWhatLibrariesWouldTrust) {
    Scene scene;
    scene.materials = {material("m")};
    scene.meshes.push_back(quadStrip("ok", {"m", "m"}));
    std::string good = readWholeFile(write(scene));
    // Gives "ok" or the reason for refusal, and "?" if the checker refuses without giving one.
    auto check = [](const std::string& b) {
        const char* why = nullptr;
        bool ok = check3dsChunks(reinterpret_cast<const unsigned char*>(b.data()), b.size(), &why);
        return ok ? std::string("ok") : std::string(why ? why : "?");
    };
    EXPECT_EQ(check(good), "ok");
    // The outermost chunk still states the full file length, so cutting the data in half is
    // noticed at that chunk.
    EXPECT_EQ(check(good.substr(0, good.size() / 2)), "the file chunk runs past the end of the data");
    std::string longer = good;
    size_t points = longer.find(std::string("\x10\x41", 2));
    // The count follows the 6-byte chunk header, low byte first. The mesh has 6 points, which take
    // 72 bytes at three floats each, while 255 points would need 3060.
    longer[points + 6] = static_cast<char>(0xFF);  // point count 255 in a short chunk
    EXPECT_EQ(check(longer), "an array is longer than its chunk");
    // This is the checker's own answer to empty data; checkScene reports an empty file as "is no
    // 3DS scene".
    EXPECT_EQ(check(""), "too short for a 3DS chunk");
}

// Every real scene of the shared fixtures imports, or is refused by the checker,
// without a crash (the sanitizer build runs this too).
TEST_F(ImportTest, RealScenesFromElsewhere) {
    std::string root = fixturesPath();
    if (root.empty()) GTEST_SKIP() << "../shared/fixtures is absent";
    int imported = 0, refused = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root + "/3ds")) {
        std::string ext = e.path().extension().string();
        if (ext != ".3ds" && ext != ".3DS") continue;
        size_t before = errors.logText().size();
        EXPECT_TRUE(engine->loadScene(e.path().string().c_str())) << e.path();
        // The search starts at the old end of the log, so a refusal of an earlier file is not
        // counted again.
        bool wasRefused = errors.logText().find("' refused before reading", before) != std::string::npos;
        (wasRefused ? refused : imported)++;
        // Files with "derived" in their path are expected to be refused; the others may go either
        // way.
        if (e.path().string().find("derived") != std::string::npos) {
            EXPECT_TRUE(wasRefused) << e.path();
        }
    }
    // Minimum counts keep the test from passing when the directory holds few or no scenes.
    EXPECT_GT(imported, 10);
    EXPECT_GE(refused, 2);
    std::printf("real scenes: %d imported, %d refused\n", imported, refused);
}

// Files the fuzzer found to crash lib3ds: each is refused before lib3ds reads it.
TEST_F(ImportTest, FuzzerFindingsAreRefused) {
    struct Case {
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        {"node_is_own_parent.3ds", "a keyframe node is its own parent"},
        // lib3ds read a camera's sub-chunk of length 0 again and again, for ever.
        {"camera_chunk_of_length_zero.3ds", "a chunk runs past its parent"},
        // And the same inside the ambient light's colour.
        {"ambient_chunk_of_length_zero.3ds", "a chunk runs past its parent"},
    };
    for (const Case& c : cases) {
        std::string path = std::string(OV_SOURCE_DIR) + "/tests/engine/fixtures/" + c.file;
        size_t before = errors.logText().size();
        EXPECT_TRUE(engine->loadScene(path.c_str())) << c.file;
        // The whole added text is compared, so a second message after the refusal would also fail
        // the test.
        EXPECT_EQ(errors.logText().substr(before),
                  "Module: Engine\r\nScene '" + path + "' refused before reading: " + c.why + "\r\n");
    }
}

// lib3ds links keyframe nodes into a tree by recursion; this file's nodes (found
// by the fuzzer, every id and parent sane on its own) send it round for ever and
// overflow the stack. The engine reads no keyframes: lib3ds never sees them, and
// the rest is read as usual (its materials; a face of its first mesh names a
// material the fuzzer renamed, which stops the conversion with a report).
TEST_F(ImportTest, AKeyframerLib3dsWouldLinkForEverIsNeverRead) {
    std::string path = std::string(OV_SOURCE_DIR) + "/tests/engine/fixtures/keyframer_lib3ds_links_for_ever.3ds";
    EXPECT_TRUE(engine->loadScene(path.c_str()));
    // The material stays loaded although a mesh failed to convert: loadScene keeps what it could
    // read. checkScene accepts only a scene that imports whole, so it refuses the same file below.
    EXPECT_NE(engine->findMaterial("VMtl01"), nullptr);
    EXPECT_NE(errors.logText().find("uses undefined material"), std::string::npos) << errors.logText();
    const char* why = nullptr;
    EXPECT_FALSE(engine->checkScene(path.c_str(), &why));
    EXPECT_STREQ(why, "a face uses a material the scene does not define");
}
