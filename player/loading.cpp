#include "player/loading.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/error.h"
#include "core/interrupt.h"
#include "core/message_box.h"
#include "display/display.h"
#include "engine/engine.h"
#include "system/system.h"

namespace {
// The size of the picture the images are loaded for: the window's, or the
// capture's frames.
OvTextureSize screenSize() {
    IOvCanvas* canvas = getSystem()->getDisplay()->getContextCanvas();
    return {static_cast<unsigned>(std::max(canvas->getWidth(), 1)), static_cast<unsigned>(std::max(canvas->getHeight(), 1))};
}

bool loadImages(const std::vector<OvImageSet>& sets, const OvLoadProgress& progress = {}) {
    OvTextureSize screen = screenSize();
    return ovLoadImages(sets, screen.width, screen.height, progress);
}

}  // namespace

unsigned long long demoDataBytes(const OvDemoDescription& demo) {
    unsigned long long bytes = demo.music ? ovFileBytes(demo.music) : 0;
    for (const char* scene : demo.scenes) bytes += ovFileBytes(scene);
    return bytes + ovImageBytes(demo.images);
}

bool loadDemoData(const OvDemoDescription& demo, const OvLoadProgress& progress) {
    IOvSystem* system = getSystem();
    if (!demo.music) {
        getError()->report("Setup", "The demo names no music.");
        return false;
    }
    // The loading picture from the first moment (the music's device opens first).
    if (progress && !progress(0)) return false;
    if (!system->openMusic(demo.music)) return false;
    unsigned long long done = ovFileBytes(demo.music);
    unsigned long long images = 0;  // the image bytes loaded so far
    auto more = [&](unsigned long long bytes) {
        images = bytes;
        return !progress || progress(done + bytes);
    };
    if (!more(0) || !loadImages(demo.images, more)) return false;
    done += images;
    for (const char* scene : demo.scenes) {
        // Ctrl-C ends the load here as well (nothing reported).
        if (isInterrupted() || !system->getEngine()->loadScene(scene)) return false;
        done += ovFileBytes(scene);
        if (!more(0)) return false;
    }
    return true;
}

namespace {
// The place of a name in one of the description's lists of names; -1 where the
// list lacks it (or the name is null).
int placeOf(const std::vector<const char*>& names, const char* name) {
    if (!name) return -1;
    for (size_t i = 0; i < names.size(); ++i) {
        if (std::strcmp(names[i], name) == 0) return static_cast<int>(i);
    }
    return -1;
}

// The display layer of a named layer: its place in the description's list,
// counted from 1; 0 (after a report) for a name the list lacks.
int layerId(const OvDemoDescription& demo, const OvEffectKind& kind) {
    int place = placeOf(demo.layers, kind.layer);
    if (place >= 0) return place + 1;
    getError()->report("Setup", "The effect type \"%s\" is drawn in the layer \"%s\", which the demo's layers do not name.",
                       kind.name, kind.layer ? kind.layer : "");
    return 0;
}
}  // namespace

bool registerDemoTypes(const OvDemoDescription& demo) {
    if (demo.layers.size() > kDemoLayers) {
        getError()->report("Setup", "The demo names %u layers; the display has %d.",
                           static_cast<unsigned>(demo.layers.size()), kDemoLayers);
        return false;
    }
    IOvEffect* effects = getSystem()->getEffect();
    for (const OvEffectKind& kind : demo.types) {
        int layer = layerId(demo, kind);
        if (layer == 0) return false;
        OvEffectType* type = kind.make(kind.name, layer);
        if (!effects->registerType(type)) {
            delete type;
            return false;
        }
        int id = 1000;
        for (const char* attribute : kind.attributes) {
            if (!type->addAttribute(attribute, id++)) return false;
        }
    }
    return true;
}

bool warmUpDemo(const OvDemoDescription& demo) {
    bool made = true;
    IOvSystem* system = getSystem();
    IOvEffect* effects = system->getEffect();
    IOvCanvas* canvas = system->getDisplay()->getContextCanvas();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    for (const OvCue& create : demo.score) {
        if (create.kind != OV_EVENT_CREATE) continue;
        OvEffectObject* effect = effects->findEffect(create.effect);
        if (!effect) effect = effects->createEffect(create.effect, create.type, 0);
        if (!effect) {
            made = false;  // reported; the run will report it again where it counts
            continue;
        }
        for (float age : {0.1f, 1.2f}) {
            for (const OvCue& cue : demo.score) {
                if (cue.kind != OV_EVENT_NOTIFY || std::strcmp(cue.effect, create.effect) != 0) continue;
                effect->notify(effect->getType()->findAttribute(cue.attribute), cue.value);
            }
            effect->update(age);
            canvas->begin();
            system->getDisplay()->renderLayers(canvas, 0);
        }
        delete effect;
    }
    glFinish();
    glPopAttrib();
    system->getEngine()->resetRenderState();
    return made;
}

bool checkDemoScore(const OvDemoDescription& demo) {
    for (const OvCue& cue : demo.score) {
        if (cue.signal < 0 || cue.signal > 0xFF) {
            getError()->report("Setup", "The score's signal %d is not one a Zxx command sends (0x00 to 0xFF).", cue.signal);
            return false;
        }
    }
    return true;
}

void writeDemoScore(const OvDemoDescription& demo) {
    IOvEffect* e = getSystem()->getEffect();
    for (const OvCue& cue : demo.score) {
        char signal = static_cast<char>(cue.signal);
        switch (cue.kind) {
        case OV_EVENT_QUIT: e->addQuitOnSignal(signal); break;
        case OV_EVENT_CREATE: e->addCreateOnSignal(signal, cue.effect, cue.type); break;
        case OV_EVENT_DELETE: e->addDeleteOnSignal(signal, cue.effect); break;
        default: e->addNotifyOnSignal(signal, cue.effect, cue.attribute, cue.value); break;
        }
    }
}

namespace {
// The first line of what the system would have shown while code is tried,
// and how many such reports there were in the run.
std::string gFirstReport;
int gQuietReports = 0;
int keepFirstReport(const char*, const char* text, unsigned) {
    ++gQuietReports;
    if (gFirstReport.empty()) {
        gFirstReport = text;
        gFirstReport = gFirstReport.substr(0, gFirstReport.find_first_of("\r\n"));
    }
    return OV_BOX_RESULT_OK;
}

bool listsImages(const OvDemoDescription& demo, const OvImageSet& set) {
    for (const OvImageSet& known : demo.images) {
        if (std::strcmp(known.pattern, set.pattern) == 0 && known.count >= set.count) return true;
    }
    return false;
}


// Every effect and type gone, then the demo's types and score; false after a
// report.
bool takeCode(const OvDemoDescription& demo, bool tryEffects) {
    getSystem()->getEffect()->clearAll();
    if (!registerDemoTypes(demo) || !checkDemoScore(demo)) return false;
    if (tryEffects && !warmUpDemo(demo)) return false;
    writeDemoScore(demo);
    return true;
}
}  // namespace

bool swapDemoCode(const OvDemoDescription& from, const OvDemoDescription& to, std::string& why) {
    gFirstReport.clear();
    OvMessageBoxFunction shown = setMessageBox(keepFirstReport);
    bool loaded = true;
    for (const OvImageSet& set : to.images) {
        if (!listsImages(from, set)) loaded = loaded && loadImages({set});
    }
    for (const char* scene : to.scenes) {
        if (placeOf(from.scenes, scene) < 0) loaded = loaded && getSystem()->getEngine()->loadScene(scene);
    }
    bool swapped = loaded && takeCode(to, true);
    if (!swapped) {
        why = gFirstReport.empty() ? "its effects cannot be made" : gFirstReport;
        takeCode(from, false);
    }
    setMessageBox(shown);
    if (swapped && to.prepare) to.prepare();
    return swapped;
}

int quietDemoReports() { return gQuietReports; }
