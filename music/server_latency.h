// What the sound server says of this program's playback: how long a frame it
// has taken from the stream waits before the sink plays it. Only music/
// includes this.
#pragma once

// Seconds from a frame reaching the sound server until the sink plays it, for
// this process's playback stream (what the server holds of it and the sink's
// latency), else the default sink's latency; negative when no server answers
// within half a second. Blocks while it asks: call it off the
// main thread.
double serverOutputLatency();
