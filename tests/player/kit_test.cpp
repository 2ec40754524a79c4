// A demo's own effects through the kit: drawn in the layers the description
// names, told their attributes by name, and the descriptions the kit refuses
// with what is wrong.
#include <GL/gl.h>

#include "olvaren.h"
#include "tests/support/demo_support.h"

namespace {
// Clears the picture to its colour: red for the type "under", green otherwise;
// "tint" (0xrrggbb) changes it.
class Fill : public OvDemoEffect {
public:
    Fill(OvEffectType* type, const char* name) : OvDemoEffect(type, name) {
        // Compared as std::string so that the letters decide, not the addresses of the two names.
        colour = std::string(type->getName()) == "under" ? 0xff0000 : 0x00ff00;
    }
    bool notify(int attribute, const char* value) override {
        // The number is looked up by name in the object's own type because it differs between the
        // types sharing this class: "tint" comes first in "under" and second in "over". A fixed
        // number would be right for only one of them.
        if (attribute != attributeId("tint")) return OvDemoEffect::notify(attribute, value);
        colour = static_cast<unsigned>(parseInteger(value));
        return true;
    }
    bool render(IOvCanvas*) override {
        // Each colour byte becomes a fraction of 1: 0x0000ff gives 0, 0 and 255 / 255 = 1, pure
        // blue. The red shift has no mask, so the colour must stay within 0xrrggbb.
        glClearColor(static_cast<float>(colour >> 16) / 255, static_cast<float>((colour >> 8) & 0xff) / 255,
                     static_cast<float>(colour & 0xff) / 255, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return true;
    }

private:
    unsigned colour;
};

// Asks for an attribute its type does not have.
class Misspelt : public OvDemoEffect {
public:
    using OvDemoEffect::OvDemoEffect;
    bool notify(int attribute, const char* value) override {
        // The lookup runs on each notify, so two notifies ask for the missing name twice.
        if (attribute != attributeId("tnit")) return OvDemoEffect::notify(attribute, value);
        return true;
    }
};

// Returned by value, so a test can spoil its own copy without touching the next one.
OvDemoDescription twoLayers() {
    OvDemoDescription d;
    d.program = "kit-test";
    d.music = "data/music.xm";
    d.layers = {"sky", "front"};
    d.types = {{"under", "sky", {"tint"}, ovMakeEffectType<Fill>},
               {"over", "front", {"size", "tint"}, ovMakeEffectType<Fill>},
               {"misspelt", "front", {"tint"}, ovMakeEffectType<Misspelt>}};
    d.score = {ovQuitOn(0x00), ovCreateOn(0x1F, "over", "over"), ovNotifyOn(0x20, "over", "tint", "0x0000ff")};
    return d;
}

// Each test opens its own demos.
class KitTest : public DemoTest {
protected:
    // The empty body replaces the base fixture's set-up, so a test here has to call startSystem()
    // itself before it opens a demo.
    void SetUp() override {}
};

TEST_F(KitTest, EffectsDrawInTheirNamedLayersAndHearTheirAttributesByName) {
    ASSERT_TRUE(startSystem());
    const OvDemoDescription demo = twoLayers();
    app = open(demo);
    ASSERT_NE(app, nullptr) << errors.logText();
    // The front object is created before the sky one. Were drawing to follow creation, the red of
    // "under" would cover the picture; green shows that the layers decide.
    OvEffectObject* over = create("over", "over");
    ASSERT_NE(create("under", "under"), nullptr) << errors.logText();
    ASSERT_NE(over, nullptr);
    drawFrame();
    EXPECT_EQ(pixel(320, 240), (std::array<unsigned char, 3>{0, 255, 0})) << "the front layer is drawn last";
    // "tint" is the type's second attribute, as the score writes it.
    EXPECT_TRUE(over->notify(over->getType()->findAttribute("tint"), "0x0000ff"));
    // notify() only stores the colour, so the picture changes with the next frame drawn.
    drawFrame();
    EXPECT_EQ(pixel(320, 240), (std::array<unsigned char, 3>{0, 0, 255}));
    EXPECT_EQ(errors.logText(), "");

    OvEffectObject* misspelt = create("misspelt", "misspelt");
    ASSERT_NE(misspelt, nullptr);
    // Emptied here so that the count below covers the two notifies alone.
    errors.clearBoxes();
    for (int i = 0; i < 2; ++i) misspelt->notify(misspelt->getType()->findAttribute("tint"), "1");
    EXPECT_NE(errors.logText().find("The effect type \"misspelt\" has no attribute \"tnit\""), std::string::npos)
        << errors.logText();
    EXPECT_EQ(errors.boxes().size(), 1u) << "said once";
}

TEST_F(KitTest, DescriptionsTheKitRefusesSayWhatIsWrong) {
    struct Case {
        const char* what;
        void (*spoil)(OvDemoDescription&);
        const char* message;
    };
    // The second case also drops "front", which two types still use, yet the number of layers is
    // what must be reported. In the third, 0x100 is 256, one past the last signal allowed.
    const Case cases[] = {
        {"a type in a layer the list lacks", [](OvDemoDescription& d) { d.types[0].layer = "ground"; },
         "The effect type \"under\" is drawn in the layer \"ground\", which the demo's layers do not name."},
        {"more layers than the display has",
         [](OvDemoDescription& d) { d.layers = {"a", "b", "c", "d", "e", "f", "sky"}; },
         "The demo names 7 layers; the display has 6."},
        {"a signal no Zxx command sends", [](OvDemoDescription& d) { d.score.push_back(ovQuitOn(0x100)); },
         "The score's signal 256 is not one a Zxx command sends (0x00 to 0xFF)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(startSystem());
        OvDemoDescription demo = twoLayers();
        c.spoil(demo);
        app = open(demo);
        EXPECT_EQ(app, nullptr);
        EXPECT_NE(errors.logText().find(c.message), std::string::npos) << errors.logText();
        // Called by hand so that the next round can start the system afresh. The test framework
        // calls it once more after the last round, so it has to bear running twice in a row.
        TearDown();
    }
}
}  // namespace
