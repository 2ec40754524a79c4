// Where a second stands in the song, and where a step by the music's units leads.
#include "player/music_steps.h"

#include "core/server.h"
#include "music/music.h"

namespace {
// A row that starts within this of a second counts as started (a seek lands on
// the first frame at or after a row's second, which may be that very second).
const double kSameSecond = 1e-6;

bool startsBy(IOvSongMap& map, int order, int row, double now) {
    double seconds = 0;
    return map.getRowTime(order, row, seconds) && seconds <= now + kSameSecond;
}

// The nearest entry with a pattern from order on in direction step (+1 or -1); -1 for none.
int entryWithRows(IOvSongMap& map, int order, int step) {
    for (int count = map.getOrderCount(); order >= 0 && order < count; order += step) {
        if (map.getRowCount(order) > 0) return order;
    }
    return -1;
}
}  // namespace

bool musicStepOfKey(int key, OvMusicStep& step) {
    switch (key) {
    case OV_KEY_PAGE_UP: step = OvMusicStep::PREVIOUS_PATTERN; return true;
    case OV_KEY_PAGE_DOWN: step = OvMusicStep::NEXT_PATTERN; return true;
    case OV_KEY_COMMA: step = OvMusicStep::PREVIOUS_BEAT; return true;
    case OV_KEY_PERIOD: step = OvMusicStep::NEXT_BEAT; return true;
    default: return false;
    }
}

// Halving twice, each time by the module's own row times: the entries by their
// first rows, then the rows of the entry (a few milliseconds each way).
bool songPositionAt(IOvSongMap& map, double now, int& order, int& row) {
    int first = entryWithRows(map, 0, 1);
    if (first < 0 || !startsBy(map, first, 0, now)) return false;
    int low = first, high = map.getOrderCount() - 1;  // low is an entry that starts by now
    while (low < high) {
        int middle = (low + high + 1) / 2;
        int entry = entryWithRows(map, middle, 1);
        if (entry >= 0 && entry <= high && startsBy(map, entry, 0, now)) low = entry;
        else high = middle - 1;
    }
    order = low;
    int bottom = 0, top = map.getRowCount(order) - 1;
    while (bottom < top) {
        int middle = (bottom + top + 1) / 2;
        if (startsBy(map, order, middle, now)) bottom = middle;
        else top = middle - 1;
    }
    row = bottom;
    return true;
}

bool musicStepTarget(IOvSongMap& map, double now, OvMusicStep step, double& seconds) {
    int order = 0, row = 0;
    if (!songPositionAt(map, now, order, row)) {
        // Before the song's first row, only forwards.
        if (step != OvMusicStep::NEXT_PATTERN && step != OvMusicStep::NEXT_BEAT) return false;
        int first = entryWithRows(map, 0, 1);
        return first >= 0 && map.getRowTime(first, 0, seconds);
    }
    int targetOrder = order, targetRow = 0;
    const int perBeat = map.getRowsPerBeat(order), beatRow = row / perBeat * perBeat;
    switch (step) {
    case OvMusicStep::NEXT_PATTERN: targetOrder = entryWithRows(map, order + 1, 1); break;
    case OvMusicStep::PREVIOUS_PATTERN: targetOrder = entryWithRows(map, order - 1, -1); break;
    case OvMusicStep::NEXT_BEAT:
        targetRow = beatRow + perBeat;
        if (targetRow >= map.getRowCount(order)) {
            targetOrder = entryWithRows(map, order + 1, 1);
            targetRow = 0;
        }
        break;
    case OvMusicStep::PREVIOUS_BEAT:
        if (beatRow > 0) {
            targetRow = beatRow - perBeat;
        } else {
            // The last beat of the pattern before.
            targetOrder = entryWithRows(map, order - 1, -1);
            if (targetOrder >= 0) {
                int before = map.getRowsPerBeat(targetOrder);
                targetRow = (map.getRowCount(targetOrder) - 1) / before * before;
            }
        }
        break;
    }
    return targetOrder >= 0 && map.getRowTime(targetOrder, targetRow, seconds);
}
