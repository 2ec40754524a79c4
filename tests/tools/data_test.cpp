// The generated data read back through the demo's own loaders.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "core/error.h"
#include "demo/data.h"
#include "demo/effects.h"
#include "demo/layout.h"
#include "engine/engine.h"
#include "player/image_loading.h"
#include "storage/storage.h"
#include "tests/support/gl_support.h"

namespace fs = std::filesystem;

namespace {
std::string data(const std::string& name) { return std::string(OV_BUILD_DIR) + "/data/" + name; }
}  // namespace

class DataTest : public HeadlessDisplayTest {};

TEST_F(DataTest, EveryImageDecodesToRgbaOfItsSize) {
    struct Kind {
        const char* stem;
        unsigned count, width, height;  // in pixels
        unsigned unitsWide, unitsHigh;  // the art's own layout
    };
    const Kind kinds[] = {{"blob", 13, 512, 256, 64, 64},      {"member", 7, 2048, 512, 128, 64},
                          {"face", 7, 2048, 2048, 128, 128},   {"greets", 10, 2048, 512, 128, 64},
                          {"symbol", 8, 1024, 1024, 64, 64}};
    int images = 0;
    // A contact sheet of all 45 to look at, each brought down to its art's units
    // (the average of the pixels in each unit): 9 columns of 132 x 132 cells.
    const unsigned cell = 132, columns = 9;
    // 1188 x 660 pixels of four bytes, all see-through at first. Five rows of nine hold exactly 45
    // images; a 46th would start a sixth row and write past the end, so the row count here and in
    // the writePng call must grow with the table.
    std::vector<unsigned char> sheet(static_cast<size_t>(cell * columns) * cell * 5 * 4, 0);
    for (const Kind& k : kinds) {
        for (unsigned i = 0; i < k.count; ++i) {
            std::string path = data(k.stem + std::to_string(i) + ".png");
            IOvSurface* s = display->loadSurface(path.c_str());
            ASSERT_NE(s, nullptr) << path;
            EXPECT_EQ(s->getFormat(), GLenum(GL_RGBA)) << path;
            EXPECT_EQ(s->getType(), GLenum(GL_UNSIGNED_BYTE)) << path;
            // The loops below index the pixels by the table's sizes, so a wrong size has to stop
            // the test before they read.
            ASSERT_EQ(s->getWidth(), k.width) << path;
            ASSERT_EQ(s->getHeight(), k.height) << path;
            // Sprites and signs have see-through corners.
            const unsigned char* p = static_cast<const unsigned char*>(s->lock());
            if (std::string(k.stem) != "greets") {
                EXPECT_EQ(p[3], 0) << path;
            }
            // The margin of 2 on each side leaves 128 of a cell's 132, the widest art. Image 10
            // lies in column 1, row 1, so its corner is at 134, 134.
            unsigned cx = (images % columns) * cell + 2, cy = (images / columns) * cell + 2;
            // Pixels per unit: a blob has 512 / 64 = 8 across and 256 / 64 = 4 up, so 32 pixels
            // make one on the sheet. The divisions must come out even, or the last columns and
            // rows are left out.
            unsigned fx = k.width / k.unitsWide, fy = k.height / k.unitsHigh;
            for (unsigned y = 0; y < k.unitsHigh; ++y) {
                for (unsigned x = 0; x < k.unitsWide; ++x) {
                    for (unsigned c = 0; c < 4; ++c) {
                        // At most 16 x 16 values of 255 add up here, 65280, and their average is
                        // again at most 255, so the cast below cannot overflow.
                        unsigned sum = 0;
                        for (unsigned v = 0; v < fy; ++v) {
                            for (unsigned u = 0; u < fx; ++u) sum += p[((y * fy + v) * k.width + x * fx + u) * 4 + c];
                        }
                        sheet[((cy + y) * cell * columns + cx + x) * 4 + c] = static_cast<unsigned char>(sum / (fx * fy));
                    }
                }
            }
            s->unlock();
            delete s;
            ++images;
        }
    }
    EXPECT_EQ(images, 45);
    EXPECT_EQ(errors.logText(), "");
    fs::create_directories(std::string(OV_BUILD_DIR) + "/test-frames");
    writePng(std::string(OV_BUILD_DIR) + "/test-frames/contact-sheet.png", cell * columns, cell * 5, 6, 8, sheet.data());
}

// Sized as the demo loads them for the screen in use, the images have at least
// one texel for every screen pixel their quads cover on a screen of 640x480,
// 1280x720, full HD or 4K: none is ever drawn magnified, whatever its
// filtering. On a 4K screen every image is its file; at full HD the faces are
// 1024 wide.
TEST_F(DataTest, NoImageIsDrawnMagnifiedOnAnyScreen) {
    struct Drawn {
        // A reference, not a copy: the check for the faces below compares the set's address.
        const OvImageSet& images;
        const DemoQuadSize& quad;
    };
    const Drawn drawn[] = {{kBlobImageSet, kBlobQuad},
                           {kMemberImageSet, kCaptionQuad},
                           {kFaceImageSet, kFaceQuad},
                           {kGreetsImageSet, kSignQuad},
                           {kSymbolImageSet, kSymbolQuad}};
    const unsigned screens[][2] = {{640, 480}, {1280, 720}, {1920, 1080}, {kLargestScreenWidth, kLargestScreenHeight}};
    for (const Drawn& d : drawn) {
        for (unsigned i = 0; i < d.images.count; ++i) {
            std::string path = std::string(OV_BUILD_DIR) + "/" + d.images.path(i);
            IOvSurface* file = display->loadSurface(path.c_str());
            ASSERT_NE(file, nullptr) << path;
            // Read before the surface is deleted, as the size for each screen is worked out from
            // them.
            const unsigned w = file->getWidth(), h = file->getHeight();
            delete file;
            for (const auto& screen : screens) {
                OvTextureSize size = ovImageTextureSize(d.images, w, h, screen[0], screen[1]);
                std::string where = path + " on " + std::to_string(screen[0]) + "x" + std::to_string(screen[1]);
                EXPECT_GE(size.width, d.quad.pixelsAcross(screen[0])) << where << " across";
                EXPECT_GE(size.height, d.quad.pixelsUp(screen[1])) << where << " up";
                EXPECT_LE(size.width, w) << where;
                EXPECT_LE(size.height, h) << where;
                if (screen[0] == kLargestScreenWidth) {
                    EXPECT_EQ(size.width, w) << where;
                    EXPECT_EQ(size.height, h) << where;
                }
                if (&d.images == &kFaceImageSet && screen[0] == 1920) {
                    EXPECT_EQ(size.width, 1024u) << where;
                }
            }
        }
    }
    EXPECT_EQ(errors.logText(), "");
    // The layout's bead is the largest the greetings draw.
    float largest = 0;
    // Tries the first argument from 0 to 10 in steps of 0.0001; blobHalfSize() gives half a side,
    // hence the doubling. The largest sample can only fall short of the true peak, so the steps
    // must stay fine enough for the tolerance.
    for (int k = 0; k <= 100000; ++k) largest = std::max(largest, 2 * DemoGreets::blobHalfSize(k * 1e-4f, 0));
    EXPECT_NEAR(largest, kBlobQuad.width, 1e-4);
}

TEST_F(DataTest, ScenesHoldEveryNameTheEffectsLookUpWithOutwardFaces) {
    IOvEngine* engine = createEngine(display);
    // All five go into one engine, so the lookups below find a name whichever scene it came from.
    for (const char* scene : {"cubes.3ds", "pommes.3ds", "members.3ds", "olives.3ds", "font.3ds"}) {
        ASSERT_TRUE(engine->loadScene(data(scene).c_str())) << scene;
    }
    EXPECT_EQ(errors.logText(), "") << "every face's material exists and every index is in range";
    std::vector<std::string> meshes = {"whitecube", "greencube", "pommes", "olive"};
    for (int i = 0; i < 7; ++i) meshes.push_back("member" + std::to_string(i));
    for (int i = 0; i < 9; ++i) meshes.push_back("font" + std::to_string(i));
    for (const std::string& name : meshes) {
        IOvMesh* mesh = engine->findMesh(name.c_str());
        ASSERT_NE(mesh, nullptr) << name;
        // Closed parts with outward faces enclose a positive volume.
        double volume = 0;
        for (unsigned f = 0; f < mesh->getFaceCount(); ++f) {
            const OvMeshFace* face = mesh->getFace(f);
            const float* a = mesh->getVertex(face->indices[0])->position;
            const float* b = mesh->getVertex(face->indices[1])->position;
            const float* c = mesh->getVertex(face->indices[2])->position;
            // Each face and the origin span a tetrahedron of signed volume a . (b x c) / 6.
            // Corners (1,0,0), (0,1,0), (0,0,1) give +1/6, and swapping two of them gives -1/6.
            // Over a closed mesh the parts outside it cancel, so the total is the enclosed volume
            // wherever the origin lies, and it turns negative when the faces are wound inwards.
            volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0;
        }
        EXPECT_GT(volume, 0.0) << name;
    }
    for (const char* material : {"pommes0", "pommes1", "pommes2", "pommes3", "pommesbas", "member", "olive"}) {
        EXPECT_NE(engine->findMaterial(material), nullptr) << material;
    }
    const float* base = engine->findMaterial("pommesbas")->getDiffuse();
    EXPECT_EQ(engine->findMaterial("pommes2")->getDiffuse()[1], base[1]) << "the flash colours start at the base";
    // Sizes in the units the effects draw them at.
    EXPECT_NEAR(engine->findMesh("whitecube")->getData()->radius, 0.8f, 0.07f);  // a bevelled unit cube
    EXPECT_NEAR(engine->findMesh("pommes")->getData()->radius, 10.0f, 3.0f);
    EXPECT_NEAR(engine->findMesh("olive")->getData()->radius, 4.0f, 0.5f);

    // One lit view of every mesh, to look at.
    width = 640;
    height = 480;
    IOvLight* light = engine->createLight("review");
    for (const std::string& name : meshes) {
        IOvMesh* mesh = engine->findMesh(name.c_str());
        display->getContextCanvas()->begin();
        glClearColor(0.6f, 0.5f, 0.8f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        // gluPerspective multiplies onto the current matrix, so without this reset each mesh would
        // inherit the projections of those before it.
        glLoadIdentity();
        gluPerspective(60, 640.0 / 480.0, 0.1, 200);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // OpenGL places a light by the modelview matrix in force when its position is set. Here
        // that is still the identity, so a position set by enable() is relative to the viewer and
        // does not turn with the mesh.
        light->enable();
        float r = mesh->getData()->radius;
        // In a 60 degree view a sphere of radius r just fits at r / sin 30 = 2r; 2.2r leaves a
        // little air.
        glTranslatef(0, 0, -2.2f * r);
        glRotatef(20, 1, 0, 0);
        glRotatef(-30, 0, 1, 0);
        const float* c = mesh->getData()->centre;
        // Written last but applied first: the mesh is centred on the origin, then turned, then
        // pushed back.
        glTranslatef(-c[0], -c[1], -c[2]);
        mesh->render();
        light->disable();
        saveFrame(std::string(OV_BUILD_DIR) + "/test-frames/scene-" + name + ".png");
    }
    delete engine;
}

TEST(Generator, WritesTheSameBytesEveryRun) {
    TempDir a, b;
    std::string program = std::string(OV_BUILD_DIR) + "/tools/generate_data";
    ASSERT_EQ(std::system((program + " " + a.path() + " >/dev/null").c_str()), 0);
    ASSERT_EQ(std::system((program + " " + b.path() + " >/dev/null").c_str()), 0);
    int files = 0;
    for (const auto& e : fs::directory_iterator(a.path())) {
        std::string name = e.path().filename().string();
        EXPECT_EQ(a.read(name), b.read(name)) << name;
        // The build's data folder must come from the current generator: after a change to it,
        // stale files there fail here even when both runs agree.
        EXPECT_EQ(a.read(name), readWholeFile(std::string(OV_BUILD_DIR) + "/data/" + name)) << name;
        ++files;
    }
    // 45 images, five scenes and the music module.
    EXPECT_EQ(files, 51);
}
