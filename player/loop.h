// The demo maker's loop (--dev, --loop A:B, the [ ] and Backspace keys): a
// section of the demo, from second A to second B, played again and again. At
// B the demo goes back to A by the seek's exact replay (OvSeek::beginLoop),
// picture and music together; the replay is begun before B, as long before it
// as the loop's replays have been seen to take plus the sound's delay, so that
// it lands before the music reaches B and the music goes on from A right after
// B, with no gap. The picture stands still meanwhile: from the replay's start,
// and then at A until the sound of A is heard. The music for the replay is
// decoded ahead while the section plays (OvSeek::prepareLoop), so the replay
// is short. What to do with a due loop (begin the seek, ready the music) is
// left to the caller; the loop only keeps its ends and says when.
#pragma once

#include <string>

class OvLoop {
public:
    // A section from start to end (end after start; the caller checks).
    void set(double start, double end);
    // The loop's keys at second now: [ sets the start and ] the end there,
    // Backspace clears both. A start at or after the end drops the end; an end
    // at or before the start drops the start (the section then starts at 0).
    // An end set there is reached at once: the demo goes back to the start.
    // False for any other key.
    bool onKey(int key, double now);
    void clear();

    // There is a section to play again: an end (the start is 0 until set).
    bool isOn() const { return endSeconds >= 0; }
    double start() const { return startSeconds < 0 ? 0 : startSeconds; }
    double end() const { return endSeconds; }
    // The overlay's line: "LOOP 60.00 TO 70.00 S", "LOOP FROM 60.00 S, NO END
    // YET", or nothing without either end.
    std::string describe() const;

    // Once a frame, with the demo's second (not while a seek replays), the
    // pause and the sound's delay: true when the way back to the start must
    // begin now, the demo having come to within that lead of the end from
    // before it (a jump to or past the end plays on past it; never while paused).
    bool due(double now, bool paused, double soundDelay);
    // How long the way back is expected to take before the seam must be reached.
    double lead(double soundDelay) const;
    // A seek landed at second target after replaying for seconds of real time;
    // wayBack: it was the loop's own. The loop expects its replays to take as
    // long for each second of the demo as its own last did (until there was
    // one, as any replay did). A landing before the end plays into the loop;
    // one past it plays on.
    void landed(double target, double seconds, bool wayBack);

private:
    double startSeconds = -1;  // -1: not set
    double endSeconds = -1;
    bool armed = false;  // the demo is before the end and has not yet turned back
    double replayPerSecond = kFirstReplayPerSecond;  // any replay's
    bool replaySeen = false;
    double wayBackPerSecond = 0;  // the loop's own
    bool wayBackSeen = false;
    // Until one is seen: a replay decodes the music some hundred times faster
    // than it plays; this allows for a slow machine.
    static constexpr double kFirstReplayPerSecond = 1.0 / 100;
};
