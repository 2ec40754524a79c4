#include "player/player_app.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/error.h"
#include "core/interrupt.h"
#include "core/loop.h"
#include "core/server.h"
#include "display/display.h"
#include "engine/engine.h"
#include "music/music.h"
#include "player/loading.h"
#include "player/loading_bar.h"
#include "player/music_steps.h"
#include "player/options.h"
#include "storage/storage.h"
#include "system/run_clock.h"
#include "system/system.h"

namespace {
IOvDisplay* display() { return getSystem()->getDisplay(); }
}  // namespace

bool OvPlayerApp::setup(bool showLoading) {
    bool loaded;
    if (showLoading) {
        // The window's events are taken while the data loads: Escape and the
        // close button post a quit, which ends the load.
        OvLoadingBar bar(demo->title, demo->loadingBackground, demo->loadingColour, demoDataBytes(*demo));
        loading = true;
        loaded = loadDemoData(*demo, [&](unsigned long long done) {
            pumpWindowEvents();
            getServer()->send(OV_MSG_IDLE, OV_TARGET_SERVER, OV_TARGET_SERVER);
            if (quitWhileLoading) return false;
            bar.show(done);
            return true;
        });
        loading = false;
    } else {
        loaded = loadDemoData(*demo);
    }
    if (!loaded || !registerDemoTypes(*demo) || !checkDemoScore(*demo)) return false;
    // The warm-up draws with random numbers of its own: the generator starts
    // again afterwards, so the run draws exactly what it would have drawn.
    warmUpDemo(*demo);
    clock.seedRandom();
    IOvEffect* effects = getSystem()->getEffect();
    if (demo->background && !effects->createEffect(demo->background, demo->backgroundTypeName(), 0)) return false;
    writeDemoScore(*demo);
    if (demo->prepare) demo->prepare();
    return true;
}

bool OvPlayerApp::update(float) {
    if (developer) reloadChanged();
    if (developer && !seek.isActive()) followLoop();
    return true;
}

void OvPlayerApp::setLoop(double start, double end) {
    loop.set(start, end);
    loopChanged();
}

void OvPlayerApp::loopChanged() {
    overlay.setLoop(loop.describe());
    seek.prepareLoop(loop.isOn() ? loop.start() : -1);
}

void OvPlayerApp::followLoop() {
    IOvMusic* music = getSystem()->getMusic();
    if (!music || !loop.due(getSystem()->getTime(), paused, music->getOutputLatency())) return;
    seek.beginLoop(*demo, loop.start(), loop.end(), paused);
}

bool OvPlayerApp::loopOrMusicKey(int key, double now) {
    if (loop.onKey(key, now)) {
        loopChanged();
        return true;
    }
    OvMusicStep step;
    if (!musicStepOfKey(key, step)) return false;
    IOvMusic* music = getSystem()->getMusic();
    IOvSongMap* map = music ? music->getSongMap() : nullptr;
    double target = 0;
    if (map && musicStepTarget(*map, now, step, target)) seekTo(target);
    else overlay.setNote(map ? "NO PATTERN OR BEAT THERE" : "THE MUSIC HAS NO PATTERNS");
    return true;
}

void OvPlayerApp::setDeveloper(bool on) {
    developer = on;
    if (!on) return;
    // The overlay lists the background and the score's scenes ("black" is none).
    std::vector<std::string> names = demo->sceneNames();
    if (demo->background) names.front() = demo->background;
    else names.erase(names.begin());
    overlay.setEffectNames(names);
    watch = OvWatch();
    watch.add(demo->music, OvWatch::MUSIC);
    for (const OvImageSet& set : demo->images) {
        for (unsigned i = 0; i < set.count; ++i) watch.add(set.path(i), OvWatch::IMAGE);
    }
    for (const char* scene : demo->scenes) watch.add(scene, OvWatch::SCENE);
    // The effects' module, when the demo is built with one (watched even while
    // it is not there yet: a first build makes it).
    std::string code = OvCodeModule::pathFor(demo->program);
    if (!code.empty()) watch.add(code, OvWatch::CODE);
}

double OvPlayerApp::standsAt() const {
    if (seek.isActive()) return seek.target();
    const double now = getSystem()->getTime();
    const double sinceLanding = now - seek.target();
    if (paused && sinceLanding >= 0 && sinceLanding < 1.0 / OvRunClock::kFixedRate) return seek.target();
    return now;
}

void OvPlayerApp::reloadChanged() {
    std::vector<OvWatch::File> files = watch.changed();
    if (files.empty()) return;
    double at = standsAt();
    bool replay = false, refused = false;
    std::string taken;
    for (const OvWatch::File& file : files) {
        // A refusal's note stays: what loaded shows on the screen anyway.
        bool ok = file.kind == OvWatch::IMAGE   ? reloadImage(file.path)
                  : file.kind == OvWatch::SCENE ? reloadScene(file.path)
                  : file.kind == OvWatch::CODE  ? reloadCode(file.path)
                                                  : reloadMusic(file.path);
        if (!ok) {
            showOverlay = refused = true;
            continue;
        }
        // New code has replayed to the second already.
        replay = replay || (file.kind != OvWatch::IMAGE && file.kind != OvWatch::CODE);
        taken += (taken.empty() ? "" : " ") + file.path;
    }
    if (!taken.empty() && !refused) overlay.setNote("RELOADED " + taken);
    // New music or meshes: every effect made again from them, at the same second.
    if (replay) seekTo(at);
}

// The new file is tried quietly first; if it does not load, the overlay says so
// and the old one stays (mid-save, a file is often not whole yet).
// The file is read once; the music takes those bytes only if they load whole.
bool OvPlayerApp::reloadMusic(const std::string& path) {
    OvByteBuffer bytes;
    bool read = getStorage()->loadFile(path.c_str(), bytes) && bytes.size != 0;
    if (read && getSystem()->getMusic()->replace(bytes.data, bytes.size)) return true;
    overlay.setNote("NOT RELOADED: " + path + (read ? " IS NO MODULE OR SOUND FILE" : " CANNOT BE READ"));
    return false;
}

bool OvPlayerApp::reloadImage(const std::string& path) {
    const char* why = nullptr;
    if (display()->reloadTexture(path.c_str(), &why)) return true;
    overlay.setNote("NOT RELOADED: " + path + " " + (why ? why : ""));
    return false;
}

// The meshes are refilled in place, from the very bytes checked, or not at all;
// the replay that follows makes every effect again from them before anything is
// drawn or updated.
bool OvPlayerApp::reloadScene(const std::string& path) {
    const char* why = nullptr;
    if (getSystem()->getEngine()->reloadScene(path.c_str(), &why)) return true;
    overlay.setNote("NOT RELOADED: " + path + " " + (why ? why : ""));
    return false;
}

void OvPlayerApp::seekTo(double seconds) { seek.begin(*demo, seconds, paused); }

bool OvPlayerApp::receive(IOvMessage* message) {
    if (loading && message->getId() == OV_MSG_QUIT) {
        quitWhileLoading = true;
        return true;
    }
    if (developer && message->getId() == OV_MSG_SIGNAL && message->getSize() >= 1) {
        overlay.markReceived(*static_cast<const unsigned char*>(message->getData()));
    }
    if (developer && message->getId() == OV_MSG_KEY_DOWN && message->getSize() >= sizeof(int)) {
        int key = 0;
        std::memcpy(&key, message->getData(), sizeof key);
        double now = standsAt();
        switch (key) {
        case OV_KEY_SPACE: setPaused(!paused); break;
        case OV_KEY_LEFT: seekTo(now - 5); break;
        case OV_KEY_RIGHT: seekTo(now + 5); break;
        case OV_KEY_HOME: seekTo(0); break;
        case OV_KEY_F1: showOverlay = !showOverlay; break;
        default: loopOrMusicKey(key, now); break;
        }
        return true;
    }
    return OvApplication::receive(message);
}

void OvPlayerApp::setPaused(bool on) {
    paused = on;
    // A seek owns the clock and the music until it lands.
    if (seek.isActive()) {
        seek.setPaused(on);
        return;
    }
    if (on) getSystem()->pause();
    else getSystem()->resume();
}

void OvPlayerApp::seekLanded(void* self) {
    OvPlayerApp* app = static_cast<OvPlayerApp*>(self);
    app->frameClock.restart();
    app->loop.landed(app->seek.target(), app->seek.replaySeconds(), app->seek.wasLoop());
}

bool OvPlayerApp::render(IOvCanvas* canvas) {
    if (seek.isActive()) return true;
    canvas->begin();
    display()->renderLayers(canvas, 0);
    if (showOverlay) overlay.draw(canvas->getWidth(), canvas->getHeight());
    canvas->end();
    // The frame's own time, as the overlay's graph and --stats show it.
    IOvContext* context = display()->getContext();
    double seconds = 0, slept = 0;
    if (frameClock.frameShown(context->getPacingWait(), seconds, slept)) {
        double refresh = context->getRefreshRate();
        if (developer) overlay.frameTimed(seconds, refresh);
        if (stats) stats->frameShown(seconds, slept, refresh);
        IOvMusic* music = getSystem()->getMusic();
        if (stats && music) stats->setAudioLatency(music->getOutputLatency());
    }
    return true;
}

OvPlayerApp* openPlayer(const OvDemoDescription& demo, OvRunClock& clock, const OvDisplaySettings* settings,
                        bool* left) {
    clock.seedRandom();
    IOvSystem* system = getSystem();
    if (!system->openDisplay(settings)) return nullptr;
    system->getDisplay()->getContext()->setTitle(demo.title);
    if (!system->openEffects() || !system->openEngine()) return nullptr;
    OvPlayerApp* app = new OvPlayerApp(demo, clock);
    if (!app->setup(left != nullptr)) {
        if (left) *left = app->leftWhileLoading();
        delete app;
        return nullptr;
    }
    return app;
}

int runPlayer(const OvDemoDescription& demo, OvRunClock& clock, const OvPlayerRun& run) {
    const double from = run.from;
    bool left = false;
    OvPlayerApp* app = openPlayer(demo, clock, run.settings, &left);
    // Escape or the close button while the data loaded end the program as they
    // end the run; Ctrl-C then ends it as Cancel does.
    if (!app) return left && !isInterrupted() ? 0 : -1;
    // Ctrl-C while the data loaded: the run never starts (as Cancel, before it).
    if (isInterrupted()) {
        delete app;
        return -1;
    }
    IOvSystem* system = getSystem();
    double length = system->getMusic()->getLength();
    if (OvSeek::isPastEnd(from, length)) {
        char line[128];
        std::snprintf(line, sizeof line, "--from %g: past the end of the demo (%g s)", from, length);
        reportProblem(demo.program, line);
        delete app;
        return 2;
    }
    if (run.loopEnd > length) {
        char line[160];
        std::snprintf(line, sizeof line, "--loop %g:%g: its end is past the end of the demo (%g s)", run.loopStart, run.loopEnd, length);
        delete app;
        return usageError(demo.program, line, playerUsage(demo.program));
    }
    // A start part way plays the music from the replay (seekTo starts it).
    if (from > 0) app->seekTo(from);
    else system->getMusic()->play();
    app->setDeveloper(run.developer);
    if (run.developer && run.loopEnd >= 0) app->setLoop(run.loopStart, run.loopEnd);
    if (run.stats) {
        run.stats->setScenes(demo.sceneNames());
        run.stats->setRefresh(system->getDisplay()->getContext()->getRefreshRate());
        app->setStats(run.stats);
    }
    system->run();
    releaseApplication(app);
    return 0;
}
