// The sound server's latency for this process's stream, asked over PulseAudio's
// protocol (which PipeWire's PulseAudio service speaks too) on a connection of
// its own, never started by the asking (no autospawn).
#include "music/server_latency.h"

#include <pulse/pulseaudio.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
struct Query {
    pa_mainloop* loop = nullptr;
    bool done = false;
    bool found = false;
    pa_usec_t sinkLatency = 0;
    uint32_t sink = PA_INVALID_INDEX;
};

bool ownStream(const pa_proplist* properties) {
    const char* pid = pa_proplist_gets(properties, PA_PROP_APPLICATION_PROCESS_ID);
    return pid && std::strtol(pid, nullptr, 10) == static_cast<long>(getpid());
}

void onSinkInput(pa_context*, const pa_sink_input_info* info, int eol, void* data) {
    Query* query = static_cast<Query*>(data);
    if (eol) {
        query->done = true;
        return;
    }
    if (info && !query->found && ownStream(info->proplist)) {
        query->found = true;
        // What the server holds of the stream, then the sink's own delay.
        query->sinkLatency = info->buffer_usec + info->sink_usec;
        query->sink = info->sink;
        // PipeWire's PulseAudio service reports neither, but names the graph's
        // cycle the stream is played in ("256/48000"): one cycle it holds.
        const char* cycle = pa_proplist_gets(info->proplist, "node.latency");
        unsigned frames = 0, rate = 0;
        if (query->sinkLatency == 0 && cycle && std::sscanf(cycle, "%u/%u", &frames, &rate) == 2 && rate > 0) {
            query->sinkLatency = static_cast<pa_usec_t>(frames) * 1000000u / rate;
        }
    }
}

void onSink(pa_context*, const pa_sink_info* info, int eol, void* data) {
    Query* query = static_cast<Query*>(data);
    if (eol) {
        query->done = true;
        return;
    }
    if (info && !query->found) {
        query->found = true;
        query->sinkLatency = info->latency;
    }
}

// Runs the loop until done() or the deadline; false at the deadline or on failure.
template <typename Done>
bool runUntil(pa_mainloop* loop, std::chrono::steady_clock::time_point deadline, Done done) {
    while (!done()) {
        auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        if (pa_mainloop_prepare(loop, static_cast<int>(left.count())) < 0) return false;
        if (pa_mainloop_poll(loop) < 0 || pa_mainloop_dispatch(loop) < 0) return false;
    }
    return true;
}
}  // namespace

double serverOutputLatency() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop) return -1.0;
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Olvaren latency");
    double seconds = -1.0;
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        auto ready = [&] {
            pa_context_state_t state = pa_context_get_state(context);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        };
        if (runUntil(loop, deadline, ready) && pa_context_get_state(context) == PA_CONTEXT_READY) {
            Query query;
            pa_operation* op = pa_context_get_sink_input_info_list(context, onSinkInput, &query);
            bool answered = op && runUntil(loop, deadline, [&] { return query.done; });
            if (op) pa_operation_unref(op);
            if (answered && !query.found) {
                query.done = false;
                op = pa_context_get_sink_info_by_name(context, "@DEFAULT_SINK@", onSink, &query);
                answered = op && runUntil(loop, deadline, [&] { return query.done; });
                if (op) pa_operation_unref(op);
            }
            if (answered && query.found) seconds = static_cast<double>(query.sinkLatency) / 1e6;
        }
        pa_context_disconnect(context);
    }
    if (context) pa_context_unref(context);
    pa_mainloop_free(loop);
    return seconds;
}
