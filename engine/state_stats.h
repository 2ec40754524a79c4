// How many GL calls the material and light records saved: counted only in the
// benchmark's own build of the engine (OV_STATE_STATS, bench/CMakeLists.txt);
// in the product the mark is nothing at all. A call is saved where a record
// shows GL already holds the value, so an apply without records would send it.
#pragma once

#ifdef OV_STATE_STATS
extern "C" unsigned long long ov_state_calls_saved;
#define OV_STATE_SAVED() (++ov_state_calls_saved)
#else
#define OV_STATE_SAVED() ((void)0)
#endif
