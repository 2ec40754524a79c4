/*
 * Plays a module silently in 10 ms steps, notes when each signal arrives, then follows those marks
 * through the demo's score. While it walks the marks it keeps track of which effects live, when
 * they were created and what last happened to them, and gives a cue a problem when a rule is
 * broken. The server carries the signals from the music to a local listener, so storage and server
 * must exist before checkScore runs. describe turns the finished result into text.
 */
#include "tools/score/score_check.h"

#include <cstdio>
#include <map>
#include <set>

#include "core/server.h"
#include "demo/score.h"
#include "music/music.h"
#include "storage/storage.h"
#include "system/effect.h"

namespace {
// Keeps the first byte of each signal message, so a signal is 0 to 255, until checkScore empties
// the list after a step.
struct Listener : OvServerObject {
    Listener() : OvServerObject(0) {}
    bool receive(IOvMessage* m) override {
        if (m->getId() == OV_MSG_SIGNAL) arrived.push_back(*static_cast<const unsigned char*>(m->getData()));
        return true;
    }
    std::vector<int> arrived;
};

std::string format(const char* f, double a) {
    char b[64];
    std::snprintf(b, sizeof b, f, a);
    return b;
}
}  // namespace

// Returns a result with loaded still false when the file cannot be read or no music can be made
// from it.
ScoreCheck checkScore(const std::string& path) {
    ScoreCheck check;
    // Manual output lets this loop pull the sound through render. The former output is put back as
    // soon as the music exists, on failure too.
    OvAudioOutput old = setAudioOutput(OV_AUDIO_MANUAL);
    IOvStream* stream = getStorage()->readFile(path.c_str());
    IOvMusic* music = stream ? createMusic(stream, path.c_str()) : nullptr;
    delete stream;
    setAudioOutput(old);
    if (!music) return check;
    check.loaded = true;

    // 10 ms at a time: no two rows fall in one update, so marks keep their order.
    Listener listener;
    // 441 stereo frames, two floats each: 10 ms at 44100 Hz.
    std::vector<float> chunk(441 * 2);
    music->play();
    std::vector<std::pair<double, int>> marks;
    double time = 0, lastMove = 0;
    float lastTime = -1;
    // Gives up after 120000 steps, 20 minutes of music, if the position never stands still.
    for (int step = 0; step < 100 * 60 * 20; ++step) {
        music->render(chunk.data(), 441);
        time += 0.01;
        float dt = 0.01f;
        getServer()->sendData(OV_MSG_UPDATE, OV_TARGET_ALL, OV_ID_SYSTEM, &dt, sizeof dt);
        // Walked backwards, since the newest signal arrives first: 5 then 4 is stored as 4 then 5,
        // both with this step's time.
        for (auto it = listener.arrived.rbegin(); it != listener.arrived.rend(); ++it) marks.push_back({time, *it});
        listener.arrived.clear();
        float now = music->getTime();
        // The music has ended once its position has not changed for over half a second. If it last
        // moved at 180.00 s, the loop stops near 180.5 s and the length is still 180.00 s.
        if (now != lastTime) {
            lastTime = now;
            lastMove = time;
        } else if (time - lastMove > 0.5) {
            break;
        }
    }
    check.length = lastMove;
    delete music;

    // If two cues share a signal, the later one counts.
    std::map<int, const OvCue*> bySignal;
    for (const OvCue& cue : demoScore()) bySignal[cue.signal] = &cue;
    // This effect is alive without a create.
    std::set<std::string> live = {"super"};
    std::set<int> used;
    std::map<std::string, double> createdAt;
    // Far enough back that the first caption cannot come too soon.
    double lastMember = -100;
    // Marks of one update reach the score newest first, so two events of one
    // effect whose order matters (its create and what follows it, its delete and
    // what comes before it, a delete and the create that brings it back) must fall
    // into different frames even at the slowest frame the demo keeps its order
    // at: 0.3 s, about 3.3 frames per second. (Notes among themselves may come
    // closer.)
    std::map<std::string, std::pair<double, int>> lastOnEffect;
    bool stopped = false;
    for (size_t i = 0; i < marks.size(); ++i) {
        auto [t, signal] = marks[i];
        ScoreCue cue;
        cue.time = t;
        cue.signal = signal;
        auto found = bySignal.find(signal);
        if (found == bySignal.end()) {
            cue.event = "(no event)";
            cue.problem = "no event of the score has this signal";
        } else {
            const OvCue& c = *found->second;
            used.insert(signal);
            cue.kind = c.kind;
            cue.effect = c.effect ? c.effect : "";
            cue.attribute = c.attribute ? c.attribute : "";
            cue.value = c.value ? c.value : "";
            std::string name = c.effect ? c.effect : "";
            // A later check in a case overwrites the problem of an earlier one, so a cue reports
            // one problem at most.
            switch (c.kind) {
            case OV_EVENT_QUIT:
                cue.event = "quit";
                if (i + 1 != marks.size()) cue.problem = "the quit is not the last mark";
                check.endsWithQuit = i + 1 == marks.size();
                break;
            case OV_EVENT_CREATE:
                cue.event = "create " + name + " (" + c.type + ")";
                if (live.count(name)) cue.problem = "an effect of this name is alive";
                live.insert(name);
                createdAt[name] = t;
                if (name == "font") stopped = false;
                break;
            case OV_EVENT_DELETE:
                cue.event = "delete " + name;
                if (!live.count(name)) cue.problem = "no effect of this name is alive";
                // 7 * 1.25 is 8.75 s: created at 10 s, a delete at 18 s fails and one at 19 s
                // passes. The next check works alike with about 21.9 s.
                if (name == "lens" && t - createdAt[name] < 7 * 1.25) cue.problem = "the lens did not show every face";
                if (name == "greets" && t - createdAt[name] < 10 * 13.141593 / 6) {
                    cue.problem = "the greetings did not show all ten signs";
                }
                if (name == "font" && !stopped) cue.problem = "the letters were not stopped before their delete";
                live.erase(name);
                break;
            default:
                // A notify needs an attribute; with a null or empty value the " = " part is left
                // out.
                cue.event = "notify " + name + "." + c.attribute + (c.value && *c.value ? std::string(" = ") + c.value : "");
                if (!live.count(name)) cue.problem = "no effect of this name is alive";
                if (name == "credits" && std::string(c.attribute) == "member") {
                    if (t - lastMember < 1.5) cue.problem = "a caption comes within 1.5 s of the previous one";
                    // Moves on even after a caption that came too soon, so the next one is
                    // measured from it.
                    lastMember = t;
                }
                if (name == "font") stopped = true;
                break;
            }
        }
        // A create or delete must keep 0.3 s from the effect's previous event, and so must
        // whatever follows a create. A create at 5.0 s and a notify at 5.2 s fail; two notifies at
        // those times pass.
        if (found != bySignal.end() && found->second->effect) {
            std::string name = found->second->effect;
            int kind = found->second->kind;
            auto last = lastOnEffect.find(name);
            bool ordered = last != lastOnEffect.end() &&
                           (kind == OV_EVENT_DELETE || kind == OV_EVENT_CREATE || last->second.second == OV_EVENT_CREATE);
            if (cue.problem.empty() && ordered && t - last->second.first < 0.3) {
                cue.problem = "within 0.3 s of the previous event of this effect";
            }
            lastOnEffect[name] = {t, kind};
        }
        if (!cue.problem.empty()) check.failures.push_back(format("%7.2f s: ", t) + cue.event + ": " + cue.problem);
        check.cues.push_back(cue);
    }
    // A signal that arrived counts as used even if its event failed.
    for (const OvCue& cue : demoScore()) {
        if (!used.count(cue.signal)) check.unusedSignals.push_back(cue.signal);
    }
    // This failure belongs to no cue, so there can be more failures than cues with a problem.
    if (!check.endsWithQuit) check.failures.push_back("the music does not end on the quit signal");
    return check;
}

std::string describe(const ScoreCheck& check) {
    if (!check.loaded) return "the module could not be loaded\n";
    std::string out = "   time  signal  event\n";
    for (const ScoreCue& c : check.cues) {
        char line[256];
        // The signal is shown in hexadecimal and decimal: 26 becomes "Z1A  26".
        std::snprintf(line, sizeof line, "%7.2f  Z%02X %3d  %s%s%s\n", c.time, c.signal, c.signal, c.event.c_str(),
                      c.problem.empty() ? "" : "  <-- ", c.problem.c_str());
        out += line;
    }
    out += format("music length %.2f s, ", check.length) + std::to_string(check.cues.size()) + " marks, " +
           std::to_string(check.failures.size()) + " failures\n";
    for (int s : check.unusedSignals) out += "signal " + std::to_string(s) + " of the score is never sent\n";
    return out;
}
