// The demo maker's code reload: the effects' module rebuilt while the demo runs
// is loaded beside the running code, swapped in, and the demo replayed to the
// same second with it; a module that does not load, or whose effects cannot be
// made, leaves the running code as it was.
#include "player/loading.h"
#include "player/player_app.h"
#include "system/system.h"

OvPlayerApp::~OvPlayerApp() {
    if (module && getSystem() && getSystem()->getEffect()) getSystem()->getEffect()->clearAll();
}

bool OvPlayerApp::reloadCode(const std::string& path) {
    std::string why;
    bool writing = false;
    OvHolder<OvCodeModule> fresh(OvCodeModule::load(path, why, writing));
    // Caught while the build was still writing it: looked at again shortly.
    if (writing) {
        watch.lookAgain(path);
        return true;
    }
    if (!fresh) {
        overlay.setNote("NOT RELOADED: " + path + " " + why);
        return false;
    }
    double at = standsAt();
    const OvDemoDescription& next = fresh->description();
    bool swapped = swapDemoCode(*demo, next, why);
    // Either way every effect was made afresh: the replay makes the score's
    // effects again, with the new code or the old.
    if (swapped) {
        demo = &next;
        module = fresh.release();  // the old module's effects and types are gone: it goes
        setDeveloper(true);        // the new data list watched, the overlay's names anew
        overlay.setNote("RELOADED " + path);
    } else {
        overlay.setNote("NOT RELOADED: " + path + " " + why);
    }
    seekTo(at);
    return swapped;
}
