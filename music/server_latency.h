// What the sound system says of this program's playback: how long a frame it
// has taken from the sound library waits before it is heard. One
// implementation per platform: server_latency_posix.cpp asks the sound server
// over PulseAudio's protocol, server_latency_win32.cpp asks Windows' shared-mode
// audio engine. Only music/ includes this.
#pragma once

// Seconds from a frame reaching the sound server until the sink plays it, for
// this process's playback stream (what the server holds of it and the sink's
// latency), else the default sink's latency. On Windows, from a frame handed
// to SDL's WASAPI driver until the default output plays it: the latency of the
// shared-mode engine's stream, which the driver feeds one device period on
// each of the engine's events. Negative when nothing answers (within half a
// second for a server). Blocks while it asks: call it off the main thread.
double serverOutputLatency();
