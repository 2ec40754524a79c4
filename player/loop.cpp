// The demo maker's loop: its ends, its keys, and when to turn back.
#include "player/loop.h"

#include <algorithm>
#include <cstdio>

#include "core/server.h"

namespace {
// On top of the replay expected: its spread on a machine that does other work
// too, and the frames the loop is seen in.
const double kReplayMargin = 2;
const double kLeadMargin = 0.15;
// A slow replay is remembered for a turn or two: the next may be as slow.
const double kForget = 0.5;
}  // namespace

void OvLoop::set(double start, double end) {
    startSeconds = start;
    endSeconds = end;
    armed = false;
}

void OvLoop::clear() { set(-1, -1); }

bool OvLoop::onKey(int key, double now) {
    switch (key) {
    case OV_KEY_LEFT_BRACKET:
        startSeconds = now;
        if (endSeconds >= 0 && endSeconds <= now) endSeconds = -1;
        return true;
    case OV_KEY_RIGHT_BRACKET:
        endSeconds = now;
        if (startSeconds >= now) startSeconds = -1;
        // The demo stands at the end: it turns back on the next frame that runs.
        armed = true;
        return true;
    case OV_KEY_BACKSPACE: clear(); return true;
    default: return false;
    }
}

std::string OvLoop::describe() const {
    char line[64];
    if (isOn()) std::snprintf(line, sizeof line, "LOOP %.2f TO %.2f S", start(), endSeconds);
    else if (startSeconds >= 0) std::snprintf(line, sizeof line, "LOOP FROM %.2f S, NO END YET", startSeconds);
    else return "";
    return line;
}

double OvLoop::lead(double soundDelay) const {
    double perSecond = wayBackSeen ? wayBackPerSecond : replayPerSecond;
    return std::max(soundDelay, 0.0) + start() * perSecond * kReplayMargin + kLeadMargin;
}

bool OvLoop::due(double now, bool paused, double soundDelay) {
    if (!isOn()) return false;
    if (now < endSeconds - lead(soundDelay)) {
        armed = true;
        return false;
    }
    // Within the lead: a demo that landed there, or came there by playing, turns back.
    if (now < endSeconds) armed = true;
    if (!armed || paused) return false;
    armed = false;
    return true;
}

void OvLoop::landed(double target, double seconds, bool wayBack) {
    // An end set during the seek, at its target, is still to be turned back at.
    armed = target < endSeconds || (armed && target <= endSeconds);
    // A replay to the first seconds says little about the rest.
    if (target < 1 || seconds <= 0) return;
    const double perSecond = seconds / target;
    if (wayBack) {
        wayBackPerSecond = wayBackSeen ? std::max(perSecond, kForget * wayBackPerSecond) : perSecond;
        wayBackSeen = true;
    } else if (!replaySeen) {
        replayPerSecond = perSecond;
        replaySeen = true;
    } else {
        replayPerSecond = std::max(perSecond, kForget * replayPerSecond);
    }
}
