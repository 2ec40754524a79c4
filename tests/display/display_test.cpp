/*
 * Tests the display's layers, canvases, render textures and display lists in a headless GL window,
 * by the order of calls and by the pixels left behind. Painter objects log their updates, drawing
 * and deletion to the shared gCalls and fill the view with one colour, so the log tells the order
 * and a single pixel tells who drew last. An object accepted into a layer belongs to the display,
 * which deletes it; that is why the tests create Painters with new and never delete them.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <functional>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/server.h"
#include "tests/support/gl_support.h"

namespace {
std::vector<std::string> gCalls;

// Fills the whole viewport with its colour when drawn and records each call.
class Painter : public OvDisplayObject {
public:
    // With keepAfterUpdate false, update() returns false, which makes the display delete the
    // object.
    Painter(std::string name_, unsigned char r_, unsigned char g_, unsigned char b_, bool keepAfterUpdate = true)
        : name(std::move(name_)), r(r_), g(g_), b(b_), keep(keepAfterUpdate) {}
    ~Painter() override { gCalls.push_back(name + ":deleted"); }
    bool update(float) override {
        gCalls.push_back(name + ":update");
        return keep;
    }
    bool render(IOvCanvas*) override {
        gCalls.push_back(name + ":render");
        // Identity matrices make the rectangle from -1 to 1 cover the whole viewport, whatever was
        // set before. Texturing goes off because a bound texture would alter the plain colour that
        // the pixel checks expect.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_TEXTURE_2D);
        glColor3ub(r, g, b);
        glRecti(-1, -1, 1, 1);
        return true;
    }
    bool drawsWithDepth() const override { return depth; }
    std::string name;
    unsigned char r, g, b;
    bool keep;
    bool depth = true;
};

void sendUpdate(float seconds) {
    // The tests look at gCalls straight after this call and the data is the address of a
    // parameter, so they count on the message being handled before sendData returns.
    getServer()->sendData(OV_MSG_UPDATE, OV_TARGET_ALL, OV_TARGET_SERVER, &seconds, sizeof seconds);
}

using Rgba = std::array<unsigned char, 4>;
}  // namespace

class DisplayTest : public HeadlessDisplayTest {
protected:
    void SetUp() override {
        HeadlessDisplayTest::SetUp();
        // The log is a global that outlives a test, so entries from the previous one have to go.
        gCalls.clear();
    }
};

TEST_F(DisplayTest, OpensWithTheBlackDefaultTextureAndWindowCanvas) {
    IOvTexture* texture = display->getDefaultTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getWidth(), 64u);
    EXPECT_EQ(texture->getFormat(), GL_RGB8);
    EXPECT_EQ(display->getContextCanvas()->getWidth(), 640);
    EXPECT_EQ(display->getContextCanvas()->getHeight(), 480);
    EXPECT_EQ(display->findTexture(""), nullptr);
}

TEST_F(DisplayTest, LayersDrawOneToSixInOrderAndAnAddedLayerOnlyWhenAsked) {
    // Layers 1 to 6 exist from the start, so 3 is refused as a duplicate, while 7 is new and can
    // be added just once.
    EXPECT_FALSE(display->addLayer(3));
    EXPECT_TRUE(display->addLayer(7));
    EXPECT_FALSE(display->addLayer(7));
    // Filled from 7 down to 1, so drawing in order of insertion would fail. The red value is 30
    // times the layer number: 180 means layer 6 was on top, 210 layer 7.
    for (int id = 7; id >= 1; --id) {
        unsigned char c = static_cast<unsigned char>(id * 30);
        ASSERT_TRUE(display->addObject(new Painter("L" + std::to_string(id), c, 0, 0), id));
    }
    // A refused object stays with the caller, so this one can live on the stack; had a layer
    // accepted it, the display would later delete it.
    Painter stray("stray", 0, 0, 0);
    EXPECT_FALSE(display->addObject(&stray, 0));
    EXPECT_FALSE(display->addObject(&stray, 42));
    display->getContextCanvas()->begin();
    // Layer 0 asks for the standard pass over 1 to 6; any other number used here draws that one
    // layer alone.
    display->renderLayers(nullptr, 0);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"L1:render", "L2:render", "L3:render", "L4:render", "L5:render",
                                                "L6:render"}));
    EXPECT_EQ(pixel(320, 240), (Rgba{180, 0, 0, 255})) << "layer 6 drawn last";
    gCalls.clear();
    display->renderLayers(nullptr, 7);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"L7:render"}));
    EXPECT_EQ(pixel(320, 240), (Rgba{210, 0, 0, 255}));
}

TEST_F(DisplayTest, NewestObjectOfALayerIsUpdatedAndDrawnFirst) {
    display->addObject(new Painter("A", 255, 0, 0), 2);
    display->addObject(new Painter("B", 0, 255, 0), 2);
    sendUpdate(0.1f);
    display->renderLayers(nullptr, 2);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"B:update", "A:update", "B:render", "A:render"}));
    // The newest object is drawn first, so the older one ends up on top: red from A covers B's
    // green.
    EXPECT_EQ(pixel(10, 10), (Rgba{255, 0, 0, 255})) << "A drawn over B";
}

TEST_F(DisplayTest, InvisibleObjectsAreUpdatedNotDrawnAndRefusingObjectsAreGoneBeforeDrawing) {
    Painter* hidden = new Painter("hidden", 0, 0, 255);
    hidden->isVisible = false;
    display->addObject(hidden, 1);
    display->addObject(new Painter("refuses", 0, 255, 0, false), 1);
    // A known black start lets the pixel below prove that neither the blue nor the green object
    // was drawn.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    sendUpdate(0.1f);
    display->renderLayers(nullptr, 0);
    // The newer object refuses and is deleted at once, in the middle of the update pass, and the
    // walk must still reach the older one behind it.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"refuses:update", "refuses:deleted", "hidden:update"}));
    EXPECT_EQ(pixel(100, 100), (Rgba{0, 0, 0, 255}));
}

// A frame uses depth when a visible object the layer pass draws may: not for
// objects that say they never do, hidden ones, or those in a layer only drawn
// when asked for.
TEST_F(DisplayTest, LayersUseDepthOnlyForAVisibleDrawnObjectThatMay) {
    struct Object {
        int layer;
        bool depth, visible;
    };
    struct Case {
        const char* what;
        std::vector<Object> objects;
        bool uses;
    };
    ASSERT_TRUE(display->addLayer(7));
    const std::vector<Case> cases = {
        {"no objects", {}, false},
        {"a background that only clears", {{1, false, true}}, false},
        {"a picture in front of it", {{1, false, true}, {2, true, true}}, true},
        {"the picture hidden", {{1, false, true}, {2, true, false}}, false},
        {"the picture in layer 6", {{6, true, true}}, true},
        {"the picture in a layer drawn only when asked", {{7, true, true}}, false},
        {"two that never use it", {{1, false, true}, {2, false, true}}, false},
    };
    for (const Case& c : cases) {
        // Clearing removes the objects of the last case but keeps the layers, so the added layer 7
        // still takes objects in a later case.
        display->clearLayers();
        for (const Object& o : c.objects) {
            Painter* p = new Painter("p", 0, 0, 0);
            p->depth = o.depth;
            p->isVisible = o.visible;
            ASSERT_TRUE(display->addObject(p, o.layer));
        }
        EXPECT_EQ(display->layersUseDepth(), c.uses) << c.what;
    }
    display->clearLayers();
}

TEST_F(DisplayTest, WindowResizeBecomesDisplayResized) {
    MessageRecorder listener(50);
    // This is addressed to the display alone, so what the listener records can only be the
    // display's own message in answer.
    getServer()->send(OV_MSG_WINDOW_RESIZED, OV_ID_DISPLAY, OV_ID_CONTEXT);
    EXPECT_EQ(listener.ids, (std::vector<int>{OV_MSG_DISPLAY_RESIZED}));
}

TEST_F(DisplayTest, TextureCanvasCopiesExactlyTheLowerLeftCorner) {
    IOvTexture* target = display->createRenderTexture(256, 256, "target");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getWidth(), 256u);
    IOvCanvas* canvas = display->createTextureCanvas(target);
    display->getContextCanvas()->begin();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    canvas->begin();
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);  // scissored to 256 x 256
    // Mark the corner pixels inside the square with green.
    glClearColor(0, 1, 0, 1);
    // A clear obeys the scissor box, so each pass paints one pixel. These are the first and last
    // pixels of the square, and a copy shifted by even one would lose one of them.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{255, 255}}) {
        glScissor(x, y, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    canvas->end();
    // Column 256 and row 256 are the first outside the square, and must still show the blue from
    // before the canvas began.
    EXPECT_EQ(pixel(256, 100), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixel(100, 256), (Rgba{0, 0, 255, 255}));

    std::vector<unsigned char> texels(256 * 256 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL reads from the texture that is bound, so this relies on end() leaving the target bound.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // GL stores rows from the bottom up, as the window does, so the same x and y name the same
    // pixel in both. Alpha is set to 255 here and takes no part in the comparison.
    auto texel = [&](int x, int y) { return Rgba{texels[(y * 256 + x) * 4], texels[(y * 256 + x) * 4 + 1],
                                                 texels[(y * 256 + x) * 4 + 2], 255}; };
    EXPECT_EQ(texel(0, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(texel(255, 255), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(texel(128, 7), (Rgba{255, 0, 0, 255}));
    delete canvas;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(DisplayTest, RenderTextureSidesAreLimitedByTheWindow) {
    ASSERT_NE(openDisplay(800, 600), nullptr);
    IOvTexture* big = display->createRenderTexture(1024, 1024, "big");
    ASSERT_NE(big, nullptr);
    // The limit is not the window's plain size: a side of 1024 is kept in a width of 800 but
    // becomes 512 in a height of 600.
    EXPECT_EQ(big->getWidth(), 1024u);
    EXPECT_EQ(big->getHeight(), 512u);
}

TEST_F(DisplayTest, CloseReportsLeakedListsAndCanvasesOnceEach) {
    display->createDisplayList();
    display->createDisplayList();
    display->createVirtualCanvas(10, 10);
    display->addLayer(9);
    display->addObject(new Painter("left", 0, 0, 0), 9);
    closeDisplay();
    // Two lists are leaked but reported once, as the report is by kind. The object left in layer 9
    // is no leak: closing deletes it without a message.
    EXPECT_EQ(errors.logText(),
              "Module: Display\r\nDisplay list resource leak detected.\r\n"
              "Module: Display\r\nTexture canvas resource leak detected.\r\n");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"left:deleted"}));
}

TEST_F(DisplayTest, DisplayListRepeatsWhatItRecorded) {
    IOvDisplayList* list = display->createDisplayList();
    list->beginCompile();
    glColor3ub(0, 200, 0);
    glRecti(-1, -1, 1, 1);
    list->endCompile();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(pixel(5, 5), (Rgba{0, 0, 0, 255})) << "compiling draws nothing";
    // The colour was recorded together with the rectangle, so the call needs no setup of its own
    // to turn the black pixel green.
    list->call();
    EXPECT_EQ(pixel(5, 5), (Rgba{0, 200, 0, 255}));
    delete list;
}
