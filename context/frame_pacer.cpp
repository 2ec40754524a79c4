#include "context/frame_pacer.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace {
// Enough swaps to judge by, few enough to judge within a fifth of a second.
const size_t kWindow = 12;
}  // namespace

OvFramePacer::OvFramePacer(double refreshHz) { setRefresh(refreshHz); }

void OvFramePacer::setRefresh(double refreshHz) {
    if (refreshHz <= 0) refreshHz = 60;
    period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / refreshHz));
}

void OvFramePacer::frameShown() {
    Clock::time_point now = Clock::now();
    waited = 0;
    if (!pacing) {
        // Until it is decided, the time between swaps is watched.
        if (last != Clock::time_point{}) intervals.push_back(now - last);
        if (intervals.size() > kWindow) intervals.pop_front();
        last = now;
        if (intervals.size() < kWindow) return;
        // Swaps that wait for the refresh come once a period; a median under
        // three quarters of it means they do not.
        std::vector<Clock::duration> sorted(intervals.begin(), intervals.end());
        std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
        pacing = sorted[kWindow / 2] < period * 3 / 4;
        deadline = now;
    }
    if (pacing) {
        // Absolute deadlines, one period apart, so the cadence does not drift;
        // a frame that came late starts the cadence again rather than hurrying.
        deadline += period;
        if (deadline > now) {
            std::this_thread::sleep_until(deadline);
            Clock::time_point woke = Clock::now();
            waited = std::chrono::duration<double>(woke - now).count();
        } else {
            deadline = now;
        }
    }
}
