// The nine effects in the running demo, headless: their numbers, and one drawn
// frame each checked for what must be visible where.
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "system/system.h"
#include "tests/support/demo_support.h"

namespace {
DemoSuper* super() { return static_cast<DemoSuper*>(getSystem()->getEffect()->findEffect("super")); }

// Notifies through the score's attribute names, as the effect manager does.
bool notify(OvEffectObject* e, const char* attribute, const char* value) {
    return e->notify(e->getType()->findAttribute(attribute), value);
}

struct Stacks {
    GLint modelview, projection, attrib;
    static Stacks now() {
        Stacks s{};
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelview);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projection);
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &s.attrib);
        return s;
    }
    bool operator==(const Stacks& o) const {
        return modelview == o.modelview && projection == o.projection && attrib == o.attrib;
    }
};
}  // namespace

TEST_F(DemoTest, BackgroundFadesHalfASecondFromTheLastTarget) {
    DemoSuper* s = super();
    ASSERT_NE(s, nullptr);
    notify(s, "color", "0xffffff");
    s->update(0.5f);
    notify(s, "color", "0x000000");
    s->update(0.25f);
    EXPECT_FLOAT_EQ(s->getColour()[0], 0.5f);
    s->update(0.25f);
    EXPECT_FLOAT_EQ(s->getColour()[1], 0.0f);
    // A second colour 0.1 s into a fade starts again from the first target.
    notify(s, "color", "0xff0000");
    s->update(0.1f);
    notify(s, "color", "0x0000ff");
    s->update(0.0f);
    EXPECT_FLOAT_EQ(s->getColour()[0], 1.0f);
    struct Case {
        const char* text;
        float blue;
    };
    for (const Case& c : {Case{"16", 16 * 0.003921569f}, Case{"010", 8 * 0.003921569f}, Case{"abc", 0.0f}}) {
        notify(s, "color", c.text);
        s->update(0.5f);
        EXPECT_FLOAT_EQ(s->getColour()[2], c.blue) << c.text;
    }
}

TEST_F(DemoTest, TesseractStartsUnturnedAndShakesForASecond) {
    DemoIntro* t = static_cast<DemoIntro*>(create("hyper", "intro"));
    ASSERT_NE(t, nullptr);
    float v[4];
    t->transformed(0, v);
    EXPECT_FLOAT_EQ(v[0] / (v[3] + 3), -0.25f);  // w = 1: a quarter
    t->transformed(8, v);
    EXPECT_FLOAT_EQ(v[0] / (v[3] + 3), -0.5f);  // w = -1: a half
    t->update(3.0f);
    notify(t, "vibrate", "");
    t->update(0.5f);
    float shake[2];
    ASSERT_TRUE(t->shake(shake));
    EXPECT_NEAR(std::hypot(shake[0], shake[1]), 0.05f, 1e-5);
}

TEST_F(DemoTest, CubesJumpOnTheirNotesOnly) {
    DemoOrgan* o = static_cast<DemoOrgan*>(create("organ", "organ"));
    ASSERT_NE(o, nullptr);
    notify(o, "note", "1");
    o->update(0.1f);
    EXPECT_NEAR(o->getCube(1).position[1], 1.1f, 1e-5);
    EXPECT_NEAR(o->getCube(1).velocity[1], 6.0f, 1e-5);
    EXPECT_FLOAT_EQ(o->getCube(0).position[1], 0.5f);
    notify(o, "note", "3");
    EXPECT_FLOAT_EQ(o->getCube(3).velocity[1], 12.0f) << "the first green cube";
    for (const char* outside : {"6", "7", "-1", "99"}) {
        DemoOrgan::Cube before[6];
        for (int i = 0; i < 6; ++i) before[i] = o->getCube(i);
        EXPECT_TRUE(notify(o, "note", outside));
        for (int i = 0; i < 6; ++i) EXPECT_EQ(o->getCube(i).velocity[1], before[i].velocity[1]) << outside;
    }
}

TEST_F(DemoTest, FriesFlashAndFadeBackToTheBase) {
    DemoPommes* p = static_cast<DemoPommes*>(create("pommes", "pommes"));
    ASSERT_NE(p, nullptr);
    IOvMaterial* m = getSystem()->getEngine()->findMaterial("pommes2");
    const float* base = p->getBase();
    p->update(5.0f);
    notify(p, "light", "2");
    p->update(0.5f);
    const float flash[4] = {1, 1, 0.6f, 1};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(m->getDiffuse()[i], 0.75f * flash[i] + 0.25f * base[i], 1e-5);
    p->update(0.5f);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(m->getDiffuse()[i], base[i], 1e-5);
    EXPECT_TRUE(p->isFlashing(2));
    p->update(0.01f);
    EXPECT_FALSE(p->isFlashing(2));
    notify(p, "light", "7");
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(p->isFlashing(i));
}

TEST_F(DemoTest, CreditsPointBlinkCaptionAndExplode) {
    DemoCredits* c = static_cast<DemoCredits*>(create("credits", "credits"));
    ASSERT_NE(c, nullptr);
    notify(super(), "color", "0xffffff");
    super()->update(1.0f);
    c->update(2.0f);
    notify(c, "member", "5");
    auto lineAt = [&](float age) {
        c->update(age - c->getAge());
        drawFrame();
        // The horizontal part of the line, overlay (5, 8): window (320, 96).
        return pixel(320, 96) == std::array<unsigned char, 3>{0, 0, 0};
    };
    EXPECT_FALSE(lineAt(2.25f));
    EXPECT_TRUE(lineAt(2.35f));
    lineAt(3.2f);
    saveFrame("credits");
    // The caption spans x 4.07 to 7.07 and y 8.2 to 9.7 of the 10 x 10 overlay.
    EXPECT_TRUE(differsIn(268, 15, 446, 55, {255, 255, 255}));
    EXPECT_FALSE(differsIn(40, 15, 250, 55, {255, 255, 255})) << "nothing left of the caption";
    EXPECT_TRUE(c->isPointing());
    notify(c, "member", "9");
    EXPECT_EQ(c->getPointedMember(), 5u) << "no such member: nothing changes";
    c->update(0.31f);  // the age passes 3.5 here; the next update clears the pointing
    EXPECT_TRUE(c->isPointing());
    c->update(0.01f);
    EXPECT_FALSE(c->isPointing());

    notify(c, "explode", "");
    c->update(0.2f);
    EXPECT_GT(c->getBurst().getLiveCount(), 100u);
    notify(c, "explode", "");
    EXPECT_EQ(c->getBurst().getLiveCount(), 0u) << "a second explode restarts the burst";
    EXPECT_FLOAT_EQ(c->getBurst().getTime(), 0.0f);
}

// The pointer starts above its figure in a window of any shape: the figure's
// place is where the demo's perspective puts (3i - 9, 0, -8.5).
TEST(CreditsPointer, StartsAboveTheFigureAtEveryAspect) {
    for (float aspect : {4.0f / 3.0f, 5.0f / 4.0f, 16.0f / 9.0f, 21.0f / 9.0f}) {
        for (unsigned i = 0; i < DemoCredits::kMembers; ++i) {
            float figure = 5 + 5 * (3.0f * i - 9) / (8.5f * aspect);
            EXPECT_NEAR(DemoCredits::pointerX(i, aspect), figure, 0.1f) << "member " << i << " aspect " << aspect;
        }
    }
}

// What the credits draw over the figures leaves the material records true to GL:
// a material applied next gets exactly the state it asks for.
TEST_F(DemoTest, CreditsOverlayKeepsTheMaterialRecordsInStep) {
    DemoCredits* c = static_cast<DemoCredits*>(create("credits", "credits"));
    ASSERT_NE(c, nullptr);
    c->update(2.0f);
    notify(c, "member", "2");
    c->update(1.2f);  // line and caption both drawn
    drawFrame();
    IOvMaterial* plain = ovEngine()->createMaterial("plain probe");
    plain->apply();
    for (GLenum cap : {GL_LIGHTING, GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_TEXTURE_2D}) {
        EXPECT_FALSE(glIsEnabled(cap)) << "capability 0x" << std::hex << cap;
    }
    delete plain;
}

TEST_F(DemoTest, OliveAndLetters) {
    DemoOlive* o = static_cast<DemoOlive*>(create("olive", "olive"));
    ASSERT_NE(o, nullptr);
    EXPECT_NEAR(o->getAxis()[0], 0.57735f, 1e-5);
    o->update(2.0f);
    EXPECT_FLOAT_EQ(o->getAge() * o->getSpeed(), 400.0f);
    notify(o, "speed", "");
    EXPECT_GE(o->getSpeed(), 200.0f);
    EXPECT_LE(o->getSpeed(), 500.0f);
    notify(o, "direction", "");
    EXPECT_NEAR(std::hypot(std::hypot(o->getAxis()[0], o->getAxis()[1]), o->getAxis()[2]), 1.0f, 1e-5);

    DemoHyper* h = static_cast<DemoHyper*>(create("font", "hyper"));
    ASSERT_NE(h, nullptr);
    h->setAngle(0, 359);
    h->update(0.02f);
    EXPECT_NEAR(h->getAngle(0), 1.0f, 1e-3) << "360 wraps to 0 while spinning";
    h->setAngle(0, 350);
    h->setAngle(1, 10);
    h->setAngle(2, 0);
    notify(h, "stop", "");
    h->update(0.105f);
    EXPECT_FLOAT_EQ(h->getAngle(0), 0.0f);
    EXPECT_NEAR(h->getAngle(1), 20.5f, 1e-3);
    EXPECT_FLOAT_EQ(h->getAngle(2), 0.0f);
    for (int i = 0; i < 35; ++i) h->update(0.1f);
    EXPECT_FLOAT_EQ(h->getAngle(1), 0.0f) << "at rest within 3.6 s";
}

TEST_F(DemoTest, LensSymbolsWrapAndFacesTakeTurns) {
    DemoLens* l = static_cast<DemoLens*>(create("lens", "lens"));
    ASSERT_NE(l, nullptr);
    for (int i = 0; i < DemoLens::kSymbols; ++i) {
        EXPECT_GE(l->getSymbolPlace(i)[0], 1.25f);
        EXPECT_LE(l->getSymbolPlace(i)[0], 2.75f);
    }
    l->getSymbolPlace(0)[0] = -0.24f;
    l->update(0.04f);
    EXPECT_FLOAT_EQ(l->getSymbolPlace(0)[0], 1.25f);
    struct Case {
        float age;
        int face;
        float height;
    };
    for (const Case& c : {Case{1.25f, 1, -0.4f}, Case{1.875f, 1, 0.35f}, Case{8.75f, 0, -0.4f}}) {
        l->update(c.age - l->getAge());
        EXPECT_EQ(l->faceIndex(), c.face) << c.age;
        EXPECT_NEAR(l->faceHeight(), c.height, 1e-3) << c.age;
    }
}

// The symbols beneath the lens pane are drawn only around it: right up to its
// edges. Two symbols straddle the pane's left and right edges; the pixel columns
// just outside the pane (63 and 576 of 640) show them, not the background.
TEST_F(DemoTest, LensSymbolsShowRightUpToThePaneEdges) {
    notify(super(), "color", "0x6692ea");
    super()->update(1.0f);
    DemoLens* l = static_cast<DemoLens*>(create("lens", "lens"));
    ASSERT_NE(l, nullptr);
    for (int i = 0; i < DemoLens::kSymbols; ++i) l->getSymbolPlace(i)[0] = -5;
    l->getSymbolPlace(0)[0] = 0.1f;
    l->getSymbolPlace(1)[0] = 0.9f;
    l->getSymbolPlace(0)[1] = l->getSymbolPlace(1)[1] = 0.5f;
    drawFrame();
    const std::array<unsigned char, 3> background = {0x66, 0x92, 0xea};
    EXPECT_TRUE(differsIn(63, 200, 64, 280, background)) << "left of the pane";
    EXPECT_TRUE(differsIn(576, 200, 577, 280, background)) << "right of the pane";
    EXPECT_FALSE(differsIn(63, 0, 64, 40, background)) << "below the symbols";
    saveFrame("lens-edges");
}

TEST_F(DemoTest, GreetingsAdvanceWhenTheLeadBlobWraps) {
    DemoGreets* g = static_cast<DemoGreets*>(create("greets", "greets"));
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->getBlob(0).x, -1.5707964f);
    int other = 1;
    while (g->getBlob(other).x > 8) ++other;  // one that does not wrap in this frame
    float x1 = g->getBlob(other).x;
    g->update(0.1f);
    EXPECT_NEAR(g->getBlob(0).x, -1.5707964f + 0.6f, 1e-5);
    EXPECT_NEAR(g->getBlob(other).x - x1, 0.3f, 1e-5);
    EXPECT_EQ(g->getGreeting(), 0u);
    for (int i = 0; i < 21; ++i) g->update(0.1f);  // 2.2 s in all
    EXPECT_EQ(g->getGreeting(), 1u);
    for (int i = 0; i < 9 * 22; ++i) g->update(0.1f);  // 22 s in all: ten wraps
    EXPECT_EQ(g->getGreeting(), 0u) << "ten signs, then the first again";
}

// The lead blob carries its sign on a black pole, between the blob and the sign.
// The lead blob carries its sign on a black pole, between the blob and the sign.
// Blobs wave up to 4.55 of the overlay's 10: the pole is looked at above them,
// at a moment when the lead blob rides high.
TEST_F(DemoTest, GreetingSignHangsOnABlackPole) {
    notify(super(), "color", "0x6692ea");
    super()->update(1.0f);
    DemoGreets* g = static_cast<DemoGreets*>(create("greets", "greets"));
    ASSERT_NE(g, nullptr);
    auto leadY = [g] {
        const DemoGreets::Blob& lead = g->getBlob(0);
        return 2 * (std::sin(g->getAge() + lead.wave + lead.x) + 1);
    };
    for (int i = 0; i < 400 && (leadY() < 3 || g->getBlob(0).x < 1 || g->getBlob(0).x > 9); ++i) g->update(0.01f);
    ASSERT_GE(leadY(), 3.0f);
    drawFrame();
    float y = leadY();
    int column = static_cast<int>(g->getBlob(0).x / 10 * 640);
    int black = 0, rows = 0;
    for (float v = std::max(y + 1, 4.7f); v < y + 2.9f; v += 0.05f, ++rows) {
        int row = static_cast<int>(v / 10 * 480);
        for (int dx = -1; dx <= 1; ++dx) {
            std::array<unsigned char, 3> p = pixel(column + dx, row);
            if (p[0] < 40 && p[1] < 40 && p[2] < 40) {
                ++black;
                break;
            }
        }
    }
    ASSERT_GT(rows, 5);
    EXPECT_EQ(black, rows) << "the pole at x " << column;
    saveFrame("greets-pole");
}

// Every effect draws where it should and leaves GL's stacks as it found them.
TEST_F(DemoTest, EachEffectDrawsAFrameWithBalancedStacks) {
    struct Case {
        const char* name;
        const char* type;
        int x0, y0, x1, y1;  // where something must differ from the background
        float age;
    };
    const Case cases[] = {
        {"hyper", "intro", 280, 200, 360, 280, 0.5f}, {"organ", "organ", 100, 140, 540, 300, 0.5f},
        {"pommes", "pommes", 220, 140, 420, 340, 0.5f}, {"credits", "credits", 40, 200, 600, 400, 0.5f},
        {"olive", "olive", 270, 190, 370, 290, 0.5f}, {"font", "hyper", 60, 100, 580, 380, 0.5f},
        {"lens", "lens", 360, 40, 520, 200, 1.875f}, {"greets", "greets", 0, 0, 640, 200, 1.0f},
    };
    notify(super(), "color", "0x6692ea");
    super()->update(1.0f);
    const std::array<unsigned char, 3> blue{0x66, 0x92, 0xea};
    for (const Case& c : cases) {
        OvEffectObject* e = create(c.name, c.type);
        ASSERT_NE(e, nullptr) << c.name;
        e->update(c.age);
        Stacks before = Stacks::now();
        drawFrame();
        EXPECT_EQ(Stacks::now(), before) << c.name;
        EXPECT_EQ(pixel(2, 478), blue) << c.name << ": the background stays";
        EXPECT_TRUE(differsIn(c.x0, c.y0, c.x1, c.y1, blue)) << c.name;
        saveFrame(std::string("effect-") + c.name);
        delete e;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.name;
    }
    EXPECT_EQ(errors.logText(), "");
}

// The background clears depth only for a frame that uses it. The tesseract and
// the beads say they never do, so they must draw the same picture over any
// depth, even with the test left on; the fries, which do use it, still show over
// a depth buffer that held the nearest value before the frame.
TEST_F(DemoTest, OnlyEffectsThatDrawWithoutDepthLeaveItUncleared) {
    notify(super(), "color", "0x6692ea");
    super()->update(1.0f);
    auto frameOver = [this](double depth, bool testOn) {
        glClearDepth(depth);
        glClear(GL_DEPTH_BUFFER_BIT);
        glClearDepth(1);
        if (testOn) glEnable(GL_DEPTH_TEST);
        drawFrame();
        glDisable(GL_DEPTH_TEST);
        std::vector<unsigned char> rgb(640 * 480 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    };
    const std::array<std::array<const char*, 2>, 2> depthFree = {{{"hyper", "intro"}, {"greets", "greets"}}};
    for (const auto& c : depthFree) {
        OvEffectObject* e = create(c[0], c[1]);
        ASSERT_NE(e, nullptr) << c[0];
        e->update(1.0f);
        EXPECT_FALSE(e->drawsWithDepth()) << c[0];
        EXPECT_FALSE(ovDisplay()->layersUseDepth()) << c[0];
        EXPECT_TRUE(frameOver(0, true) == frameOver(1, false)) << c[0] << " drew differently over a near depth";
        delete e;
    }
    OvEffectObject* fries = create("pommes", "pommes");
    ASSERT_NE(fries, nullptr);
    fries->update(0.5f);
    EXPECT_TRUE(ovDisplay()->layersUseDepth());
    frameOver(0, false);
    EXPECT_TRUE(differsIn(220, 140, 420, 340, {0x66, 0x92, 0xea})) << "the fries hidden by the last frame's depth";
    delete fries;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
