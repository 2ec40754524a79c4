// Hello: the smallest demo made with Olvaren's player kit. A background that
// fades to the colours the music's marks ask for, and a logo that turns, spins
// faster on a mark and goes on another. The kit gives it the player (window or
// full screen, --from, --mute, --stats, --dev with its keys, overlay and live
// reload) and the capture (hello --capture ...).
#include <olvaren/olvaren.h>

#include <algorithm>

namespace {
// Clears the picture to a colour that fades over half a second to each
// "color" notification ("0xrrggbb").
class Background : public OvDemoEffect {
public:
    using OvDemoEffect::OvDemoEffect;
    bool notify(int attribute, const char* value) override {
        if (attribute != attributeId("color")) return OvDemoEffect::notify(attribute, value);
        unsigned v = static_cast<unsigned>(parseInteger(value));
        for (int i = 0; i < 3; ++i) {
            from[i] = now[i];
            to[i] = static_cast<float>((v >> (16 - 8 * i)) & 0xFF) / 255.0f;
        }
        changed = getAge();
        return true;
    }
    bool update(float seconds) override {
        if (!OvDemoEffect::update(seconds)) return false;
        float f = std::min(1.0f, (getAge() - changed) * 2);
        for (int i = 0; i < 3; ++i) now[i] = from[i] + (to[i] - from[i]) * f;
        return true;
    }
    bool render(IOvCanvas*) override {
        glClearColor(now[0], now[1], now[2], 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return true;
    }

private:
    float from[3] = {0, 0, 0}, to[3] = {0, 0, 0}, now[3] = {0, 0, 0};
    float changed = 0;
};

// The logo image on a turning square in the middle; "spin" makes it turn four
// times as fast.
class Logo : public OvDemoEffect {
public:
    using OvDemoEffect::OvDemoEffect;
    bool init() override {
        image = ovDisplay()->findTexture("data/logo.png");
        return image != nullptr;
    }
    bool notify(int attribute, const char* value) override {
        if (attribute != attributeId("spin")) return OvDemoEffect::notify(attribute, value);
        speed = 360;
        return true;
    }
    bool update(float seconds) override {
        angle += speed * seconds;
        return OvDemoEffect::update(seconds);
    }
    bool render(IOvCanvas*) override {
        pushOverlay(-ovAspect(), ovAspect(), -1, 1);
        glPushMatrix();
        glLoadIdentity();
        glRotatef(angle, 0, 0, 1);
        glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        image->bind();
        glColor4f(1, 1, 1, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 1), glVertex2f(-0.5f, -0.5f);
        glTexCoord2f(1, 1), glVertex2f(0.5f, -0.5f);
        glTexCoord2f(1, 0), glVertex2f(0.5f, 0.5f);
        glTexCoord2f(0, 0), glVertex2f(-0.5f, 0.5f);
        glEnd();
        glPopAttrib();
        glPopMatrix();
        popProjection();
        return true;
    }

private:
    IOvTexture* image = nullptr;  // the display's
    float angle = 0, speed = 90;  // degrees, degrees a second
};

OvDemoDescription hello() {
    OvDemoDescription d;
    d.program = "hello";
    d.title = "Hello";
    d.version = "1.0";
    d.music = "data/music.xm";
    d.images = {{"data/logo.png"}};
    d.layers = {"sky", "front"};  // drawn in this order
    d.types = {{"background", "sky", {"color"}, ovMakeEffectType<Background>},
               {"logo", "front", {"spin"}, ovMakeEffectType<Logo>}};
    // The music's marks (its Zxx commands) and what each does.
    d.score = {
        ovQuitOn(0x00),
        ovCreateOn(0x01, "logo", "logo"),
        ovNotifyOn(0x02, "background", "color", "0x2b59c3"),
        ovNotifyOn(0x03, "background", "color", "0xd7263d"),
        ovNotifyOn(0x04, "logo", "spin"),
        ovDeleteOn(0x05, "logo"),
    };
    d.background = "background";  // made before the score starts, lives throughout
    return d;
}
}  // namespace

// The program's main, and the entry point of its effects' module (see CMakeLists.txt).
OV_DEMO(hello)
