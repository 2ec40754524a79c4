#include "demo/demo_app.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "core/interrupt.h"
#include "demo/effects.h"
#include "demo/seek.h"
#include "core/timer.h"
#include "demo/score.h"
#include "music/music.h"
#include "storage/storage.h"
#include "system/system.h"

namespace {
// A seek replays at the capture tool's default rate, so both draw the same picture.
const unsigned kSeekRate = 60;

// The demo's images: "data/<stem><i>.png" for i below the count, loaded with
// those flags; nearest keeps them pixel-sharp.
struct ImageSet {
    const char* pattern;
    unsigned count;
    unsigned flags;
    bool nearest;
};
const ImageSet kImages[] = {
    {"data/blob%u.png", 13, OV_TEXTURE_MIPMAPS, false}, {"data/member%u.png", 7, 0, true},
    {"data/face%u.png", 7, 0, false},  {"data/greets%u.png", 10, 0, true},
    {"data/symbol%u.png", 8, 0, false},
};
const char* const kScenes[] = {"data/cubes.3ds", "data/pommes.3ds", "data/members.3ds", "data/olives.3ds",
                               "data/font.3ds"};
const char* kMusicPath = "data/music.xm";

std::string imagePath(const ImageSet& set, unsigned i) {
    char path[64];
    std::snprintf(path, sizeof path, set.pattern, i);
    return path;
}

bool loadImages(const ImageSet& set) {
    IOvDisplay* display = demoDisplay();
    for (unsigned i = 0; i < set.count; ++i) {
        if (!display->loadTexture(imagePath(set, i).c_str(), GL_RGBA, set.flags)) return false;
        if (set.nearest) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        }
    }
    return true;
}

template <class T> bool registerType(IOvEffect* effects, const char* name, std::initializer_list<const char*> attributes) {
    OvEffectTemplate<T>* type = new OvEffectTemplate<T>(name);
    if (!effects->registerType(type)) {
        delete type;
        return false;
    }
    int id = 1000;
    for (const char* attribute : attributes) {
        if (!type->addAttribute(attribute, id++)) return false;
    }
    return true;
}

// Every effect of the score once, with the notifications that change how it
// draws, drawn into the back buffer (never shown) and deleted again: what an
// effect makes on its first frames (display lists, texture uploads, and the
// software renderer's code for each new combination of GL state) is made while
// loading, not in the frame where the effect appears on the beat.
// Effects draw over what the run drew before them, so afterwards GL is put back
// as it was: its attributes, and the engine's state and records at their defaults.
void warmUp(IOvEffect* effects, IOvCanvas* canvas) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    for (const DemoCue& create : demoScore()) {
        if (create.kind != OV_EVENT_CREATE) continue;
        OvEffectObject* effect = effects->findEffect(create.effect);
        if (!effect) effect = effects->createEffect(create.effect, create.type, 0);
        if (!effect) continue;  // reported; the run will report it again where it counts
        for (float age : {0.1f, 1.2f}) {
            for (const DemoCue& cue : demoScore()) {
                if (cue.kind != OV_EVENT_NOTIFY || std::strcmp(cue.effect, create.effect) != 0) continue;
                effect->notify(effect->getType()->findAttribute(cue.attribute), cue.value);
            }
            effect->update(age);
            canvas->begin();
            demoDisplay()->renderLayers(canvas, 0);
        }
        delete effect;
    }
    glFinish();
    glPopAttrib();
    demoEngine()->resetRenderState();
}

void writeScore(IOvEffect* e) {
    for (const DemoCue& cue : demoScore()) {
        char signal = static_cast<char>(cue.signal);
        switch (cue.kind) {
        case OV_EVENT_QUIT: e->addQuitOnSignal(signal); break;
        case OV_EVENT_CREATE: e->addCreateOnSignal(signal, cue.effect, cue.type); break;
        case OV_EVENT_DELETE: e->addDeleteOnSignal(signal, cue.effect); break;
        default: e->addNotifyOnSignal(signal, cue.effect, cue.attribute, cue.value); break;
        }
    }
}
}  // namespace

bool DemoApp::setup() {
    IOvSystem* system = getSystem();
    if (!system->openMusic(kMusicPath)) return false;
    for (const ImageSet& set : kImages) {
        if (!loadImages(set)) return false;
    }
    IOvEngine* engine = system->getEngine();
    for (const char* scene : kScenes) {
        if (!engine->loadScene(scene)) return false;
    }
    IOvEffect* effects = system->getEffect();
    if (!registerType<DemoSuper>(effects, "super", {"color"}) ||
        !registerType<DemoIntro>(effects, "intro", {"vibrate"}) ||
        !registerType<DemoOrgan>(effects, "organ", {"note"}) ||
        !registerType<DemoPommes>(effects, "pommes", {"light"}) ||
        !registerType<DemoCredits>(effects, "credits", {"member", "explode"}) ||
        !registerType<DemoOlive>(effects, "olive", {"speed", "direction"}) ||
        !registerType<DemoHyper>(effects, "hyper", {"stop"}) || !registerType<DemoLens>(effects, "lens", {}) ||
        !registerType<DemoGreets>(effects, "greets", {})) {
        return false;
    }
    // The warm-up draws with random numbers of its own: the generator starts
    // again afterwards, so the run draws exactly what it would have drawn.
    warmUp(effects, system->getDisplay()->getContextCanvas());
    std::srand(randomSeed());
    if (!effects->createEffect("super", "super", 0)) return false;
    writeScore(effects);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(90, demoAspect(), 1, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return true;
}

bool DemoApp::update(float) {
    if (developer) reloadChanged();
    return true;
}

void DemoApp::setDeveloper(bool on) {
    developer = on;
    if (!on) return;
    watch = DemoWatch();
    watch.add(kMusicPath, DemoWatch::MUSIC);
    for (const ImageSet& set : kImages) {
        for (unsigned i = 0; i < set.count; ++i) watch.add(imagePath(set, i), DemoWatch::IMAGE);
    }
    for (const char* scene : kScenes) watch.add(scene, DemoWatch::SCENE);
}

void DemoApp::reloadChanged() {
    std::vector<DemoWatch::File> files = watch.changed();
    if (files.empty()) return;
    double at = seek.isActive() ? seek.target() : getSystem()->getTime();
    bool replay = false, refused = false;
    std::string taken;
    for (const DemoWatch::File& file : files) {
        // A refusal's note stays: what loaded shows on the screen anyway.
        bool ok = file.kind == DemoWatch::IMAGE   ? reloadImage(file.path)
                  : file.kind == DemoWatch::SCENE ? reloadScene(file.path)
                                                  : reloadMusic(file.path);
        if (!ok) {
            showOverlay = refused = true;
            continue;
        }
        replay = replay || file.kind != DemoWatch::IMAGE;
        taken += (taken.empty() ? "" : " ") + file.path;
    }
    if (!taken.empty() && !refused) overlay.setNote("RELOADED " + taken);
    // New music or meshes: every effect made again from them, at the same second.
    if (replay) seekTo(at);
}

// The new file is tried quietly first; if it does not load, the overlay says so
// and the old one stays (mid-save, a file is often not whole yet).
// The file is read once; the music takes those bytes only if they load whole.
bool DemoApp::reloadMusic(const std::string& path) {
    OvByteBuffer bytes;
    bool read = getStorage()->loadFile(path.c_str(), bytes) && bytes.size != 0;
    if (read && getSystem()->getMusic()->replace(bytes.data, bytes.size)) return true;
    overlay.setNote("NOT RELOADED: " + path + (read ? " IS NO MODULE OR SOUND FILE" : " CANNOT BE READ"));
    return false;
}

bool DemoApp::reloadImage(const std::string& path) {
    const char* why = nullptr;
    if (demoDisplay()->reloadTexture(path.c_str(), &why)) return true;
    overlay.setNote("NOT RELOADED: " + path + " " + (why ? why : ""));
    return false;
}

// The meshes are refilled in place, from the very bytes checked, or not at all;
// the replay that follows makes every effect again from them before anything is
// drawn or updated.
bool DemoApp::reloadScene(const std::string& path) {
    const char* why = nullptr;
    if (getSystem()->getEngine()->reloadScene(path.c_str(), &why)) return true;
    overlay.setNote("NOT RELOADED: " + path + " " + (why ? why : ""));
    return false;
}

void DemoApp::seekTo(double seconds) {
    IOvSystem* system = getSystem();
    IOvEffect* effects = system->getEffect();
    if (!system->getMusic()) return;
    float length = system->getMusic()->getLength();
    seconds = std::max(0.0, std::min(seconds, static_cast<double>(length) - 0.5));
    // The state of a fresh start: no effect but a new background, the random
    // numbers the capture tool starts with, the music from its first row.
    for (const DemoCue& cue : demoScore()) {
        if (cue.kind != OV_EVENT_CREATE) continue;
        if (OvEffectObject* e = effects->findEffect(cue.effect)) delete e;
    }
    if (OvEffectObject* super = effects->findEffect("super")) delete super;
    std::srand(1);
    effects->createEffect("super", "super", 0);
    // The replay runs the clock; a pause of the demo maker's is taken up again
    // where it lands.
    system->resume();
    system->getMusic()->play();
    seek.begin(this, seconds, kSeekRate);
}

bool DemoApp::receive(IOvMessage* message) {
    if (developer && message->getId() == OV_MSG_SIGNAL && message->getSize() >= 1) {
        overlay.markReceived(*static_cast<const unsigned char*>(message->getData()));
    }
    if (developer && message->getId() == OV_MSG_KEY_DOWN && message->getSize() >= sizeof(int)) {
        int key = 0;
        std::memcpy(&key, message->getData(), sizeof key);
        IOvSystem* system = getSystem();
        double now = seek.isActive() ? seek.target() : system->getTime();
        switch (key) {
        case OV_KEY_SPACE: setPaused(!paused); break;
        case OV_KEY_LEFT: seekTo(now - 5); break;
        case OV_KEY_RIGHT: seekTo(now + 5); break;
        case OV_KEY_HOME: seekTo(0); break;
        case OV_KEY_F1: showOverlay = !showOverlay; break;
        default: break;
        }
        return true;
    }
    return OvApplication::receive(message);
}

void DemoApp::setPaused(bool on) {
    paused = on;
    // A seek owns the clock and the music until it lands (seekLanded).
    if (seek.isActive()) return;
    if (on) getSystem()->pause();
    else getSystem()->resume();
}

void DemoApp::seekLanded() {
    drawing = true;
    frameClock.restart();
    IOvSystem* system = getSystem();
    // The replay decoded the music with it paused: it stays so in a paused run.
    if (paused) system->pause();
    else system->getMusic()->resume();
}

bool DemoApp::render(IOvCanvas* canvas) {
    if (!drawing) return true;
    canvas->begin();
    demoDisplay()->renderLayers(canvas, 0);
    if (showOverlay) overlay.draw(canvas->getWidth(), canvas->getHeight());
    canvas->end();
    // The frame's own time, as the overlay's graph and --stats show it.
    IOvContext* context = demoDisplay()->getContext();
    double seconds = 0, slept = 0;
    if (frameClock.frameShown(context->getPacingWait(), seconds, slept)) {
        if (developer) overlay.frameTimed(seconds, context->getRefreshRate());
        if (stats) stats->frameShown(seconds, slept, context->getRefreshRate());
    }
    return true;
}

DemoApp* openDemo(const OvDisplaySettings* settings) {
    std::srand(randomSeed());
    IOvSystem* system = getSystem();
    if (!system->openDisplay(settings)) return nullptr;
    system->getDisplay()->getContext()->setTitle("Saltglass");
    if (!system->openEffects() || !system->openEngine()) return nullptr;
    DemoApp* app = new DemoApp();
    if (!app->setup()) {
        delete app;
        return nullptr;
    }
    return app;
}

int runDemo(const DemoRun& run) {
    const double from = run.from;
    DemoApp* app = openDemo(run.settings);
    if (!app) return -1;
    // Ctrl-C while the data loaded: the run never starts.
    if (isInterrupted()) {
        delete app;
        return -1;
    }
    IOvSystem* system = getSystem();
    float length = system->getMusic()->getLength();
    if (from >= length) {
        std::fprintf(stderr, "saltglass: --from %g: past the end of the demo (%g s)\n", from, length);
        delete app;
        return 2;
    }
    // A start part way plays the music from the replay (seekTo starts it).
    if (from > 0) app->seekTo(from);
    else system->getMusic()->play();
    app->setDeveloper(run.developer);
    if (run.stats) {
        run.stats->setRefresh(system->getDisplay()->getContext()->getRefreshRate());
        app->setStats(run.stats);
    }
    system->run();
    releaseApplication(app);
    return 0;
}
