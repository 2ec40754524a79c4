// How many GL calls the material and light records saved: counted only in the
// benchmark's own build of the engine (OV_STATE_STATS, bench/CMakeLists.txt);
// in the product the check below is the comparison alone. A call is saved where a record
// shows GL already holds the value, so an apply without records would send it.
#pragma once

#ifdef OV_STATE_STATS
extern "C" unsigned long long ov_state_calls_saved;
#endif

// Whether a record says a call must go to GL: differs, passed through. Where it
// does not, the benchmark's build counts one call saved.
inline bool ovMustSend(bool differs) {
#ifdef OV_STATE_STATS
    if (!differs) ++ov_state_calls_saved;
#endif
    return differs;
}
