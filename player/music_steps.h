// Moving through the demo by the music's own units (--dev: PageUp and PageDown
// go to the previous and next entry of the module's order list, comma and
// period a beat back or on): where a second of the demo stands in the song,
// and the second of the row a step leads to, from the song's map (IOvSongMap).
// A beat is the module's rows per beat, counted from each pattern's first row.
// The seek to that second is left to the caller.
#pragma once

class IOvSongMap;

enum class OvMusicStep { PREVIOUS_PATTERN, NEXT_PATTERN, PREVIOUS_BEAT, NEXT_BEAT };

// The step a key of the demo maker's gives; false for any other key.
bool musicStepOfKey(int key, OvMusicStep& step);

// The entry of the order list and the row playing at second now: the last row
// to start at or before it. False before the song (no row) or for an empty one.
bool songPositionAt(IOvSongMap& map, double now, int& order, int& row);

// The second at which the row a step from second now leads to starts: the
// first row of the previous or next entry that has a pattern, or the first row
// of the previous or next beat (across the patterns' ends). False when there is
// none: before the first entry, after the last.
bool musicStepTarget(IOvSongMap& map, double now, OvMusicStep step, double& seconds);
