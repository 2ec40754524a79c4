// Plays a module through the music's own rendering (its Zxx marks detected as the
// demo detects them), follows the demo's score with the effect manager's rules,
// and says which events would fail. Needs the error reporter, storage and server.
#pragma once

#include <string>
#include <vector>

struct ScoreCue {
    double time;  // seconds of music
    int signal;
    std::string event;  // "create organ (organ)", "notify credits.member = 3", ...
    std::string problem;  // empty when the event would succeed
    int kind = -1;        // OV_EVENT_...; -1 when no event of the score has the signal
    std::string effect, attribute, value;
};

struct ScoreCheck {
    bool loaded = false;
    double length = 0;  // seconds until the music ended
    std::vector<ScoreCue> cues;
    std::vector<std::string> failures;   // events that would fail, and timing rules broken
    std::vector<int> unusedSignals;      // score signals the music never sends
    bool endsWithQuit = false;
};

ScoreCheck checkScore(const std::string& modulePath);
// The cue sheet and the verdict, one line each.
std::string describe(const ScoreCheck& check);
