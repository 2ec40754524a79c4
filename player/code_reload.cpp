// The demo maker's code reload: the effects' module rebuilt while the demo runs
// is loaded beside the running code, swapped in, and the demo replayed to the
// same second with it; a module that does not load, or whose effects cannot be
// made, leaves the running code as it was.
#include "core/file_system.h"
#include "player/loading.h"
#include "player/player_app.h"
#include "system/system.h"

OvPlayerApp::~OvPlayerApp() {
    if (module && getSystem() && getSystem()->getEffect()) getSystem()->getEffect()->clearAll();
}

bool OvPlayerApp::reloadCode(const std::string& path) {
    long long stamp = fileStamp(path);
    std::string why;
    OvHolder<OvCodeModule> fresh(stamp == -1 ? nullptr : OvCodeModule::load(path, why));
    if (stamp == -1) why = "IS NOT THERE";
    // Caught while the build was still writing it: looked at again shortly.
    if (stamp != -1 && fileStamp(path) != stamp) {
        watch.lookAgain(path);
        return true;
    }
    if (!fresh) {
        overlay.setNote("NOT RELOADED: " + path + " " + why);
        return false;
    }
    double at = seek.isActive() ? seek.target() : getSystem()->getTime();
    const OvDemoDescription& next = fresh->description();
    bool swapped = swapDemoCode(*demo, next, why);
    // Either way every effect was made afresh: the replay makes the score's
    // effects again, with the new code or the old.
    if (swapped) {
        demo = &next;
        seek.setDemo(next);
        module = fresh.release();  // the old module's effects and types are gone: it goes
        setDeveloper(true);        // the new data list watched, the overlay's names anew
        overlay.setNote("RELOADED " + path);
    } else {
        overlay.setNote("NOT RELOADED: " + path + " " + why);
    }
    seekTo(at);
    return swapped;
}
