// Keeps a window's frames to the display's refresh where the buffer swap does
// not: some drivers (Mesa's software renderer on X among them) accept a swap
// interval and still return from every swap at once, and the demo would then
// draw several frames for each one the screen shows, with every core busy.
// The pacer watches the time between swaps; while they come much faster than
// the refresh, it sleeps after each swap until the next refresh is due. Where
// swaps wait for the refresh, or frames take longer than a refresh anyway, it
// never sleeps.
#pragma once

#include <chrono>
#include <deque>

class OvFramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit OvFramePacer(double refreshHz = 60);
    void setRefresh(double refreshHz);
    // Called right after each swap.
    void frameShown();
    // Seconds the last frameShown() slept.
    double lastWait() const { return waited; }
    // Whether swaps were seen not to wait for the refresh.
    bool isPacing() const { return pacing; }

private:
    Clock::duration period;
    bool pacing = false;
    double waited = 0;
    // While undecided: the last swap and the latest times between swaps.
    Clock::time_point last{};
    std::deque<Clock::duration> intervals;
    Clock::time_point deadline{};  // while pacing: when the next refresh is due
};
