// Modules through libopenmpt. libopenmpt has no row callback, so the Zxx marks are
// found once at load (a table per pattern and row, from the original bytes) and
// fired when playback reaches a new row; rendering goes in sub-chunks short
// enough that no row can pass unseen (the shortest XM row is 432 frames).
#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_version.h>

#include <cmath>
#include <ostream>
#include <streambuf>
#include <vector>

#include "music/music.h"
#include "music/source.h"

namespace {
enum { kSubChunk = 256 };

// libopenmpt's own log goes nowhere.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};
NullBuffer gNullBuffer;
std::ostream gQuiet(&gNullBuffer);

class ModuleSource : public IOvSource {
public:
    ModuleSource(std::unique_ptr<openmpt::module> m, std::vector<std::vector<std::vector<unsigned char>>> marks_)
        : module(std::move(m)), marks(std::move(marks_)) {
        module->ctl_set_text("play.at_end", "stop");
        module->set_render_param(openmpt::module::RENDER_MASTERGAIN_MILLIBEL, OV_MUSIC_GAIN_MILLIBEL);
        module->set_repeat_count(0);
    }

    unsigned render(float* stereo, unsigned frames, MarkSink sink, void* user) override {
        unsigned done = 0;
        while (done < frames) {
            unsigned chunk = std::min<unsigned>(kSubChunk, frames - done);
            size_t got = module->read_interleaved_stereo(OV_SAMPLE_RATE, chunk, stereo + done * 2);
            // A short chunk holds the end of the song, after which libopenmpt
            // reports the start position again: no row is played there.
            if (got < chunk) {
                done += static_cast<unsigned>(got);
                break;
            }
            // A row that begins in this chunk is seen at its end: its first frame
            // is taken as the chunk's middle, within half a chunk (3 ms).
            noteRow(sink, user, done + chunk / 2);
            done += static_cast<unsigned>(got);
        }
        return done;
    }

    void restart() override {
        module->set_position_order_row(0, 0);
        lastOrder = lastRow = -1;
    }

    unsigned getTimeMs() override { return static_cast<unsigned>(module->get_position_seconds() * 1000.0); }
    bool setTimeMs(unsigned) override { return false; }
    bool getPosition(int& order, int& pattern, int& row) override {
        order = module->get_current_order();
        pattern = module->get_current_pattern();
        row = module->get_current_row();
        return true;
    }
    unsigned getLengthMs() override { return static_cast<unsigned>(module->get_duration_seconds() * 1000.0); }

private:
    // Fires the marks of a row the first time playback is seen on it.
    void noteRow(MarkSink sink, void* user, unsigned frame) {
        int order = module->get_current_order();
        int row = module->get_current_row();
        if (order == lastOrder && row == lastRow) return;
        lastOrder = order;
        lastRow = row;
        int pattern = module->get_current_pattern();
        if (pattern < 0 || static_cast<size_t>(pattern) >= marks.size()) return;
        const auto& rows = marks[static_cast<size_t>(pattern)];
        if (row < 0 || static_cast<size_t>(row) >= rows.size()) return;
        for (unsigned char parameter : rows[static_cast<size_t>(row)]) sink(user, parameter, frame);
    }

    std::unique_ptr<openmpt::module> module;
    // For each pattern and row, the Z parameters in channel order.
    std::vector<std::vector<std::vector<unsigned char>>> marks;
    int lastOrder = -1;
    int lastRow = -1;
};

// The module's own timing answers: libopenmpt walks the song from its
// beginning to the row asked for (about a millisecond for a song of a few
// minutes), on a module that never plays.
class SongMap : public IOvSongMap {
public:
    explicit SongMap(std::unique_ptr<openmpt::module> m) : module(std::move(m)) {
        beats.assign(static_cast<size_t>(std::max(module->get_num_orders(), 0)), 0);
    }

    int getOrderCount() override { return module->get_num_orders(); }
    int getPattern(int order) override {
        if (order < 0 || order >= getOrderCount()) return -1;
        int pattern = module->get_order_pattern(order);
        return pattern >= 0 && pattern < module->get_num_patterns() ? pattern : -1;
    }
    int getRowCount(int order) override {
        int pattern = getPattern(order);
        return pattern < 0 ? 0 : module->get_pattern_num_rows(pattern);
    }
    // libopenmpt tells no rows per beat, but its estimate of the beats per
    // minute is made from them: with the classic tempo of XM, MOD, S3M and IT
    // (a tick lasts 2.5 / tempo s) it is 24 * tempo / (speed * rows per beat).
    // An estimate that gives no whole number (the modern tempo of a few
    // OpenMPT modules) says nothing: 4.
    int getRowsPerBeat(int order) override {
        if (getRowCount(order) == 0) return kDefaultRowsPerBeat;
        int& known = beats[static_cast<size_t>(order)];
        if (known == 0) {
            known = kDefaultRowsPerBeat;
            module->set_position_order_row(order, 0);
            double speed = module->get_current_speed(), tempo = module->get_current_tempo();
            double bpm = module->get_current_estimated_bpm();
            double rows = speed > 0 && bpm > 0 ? 24.0 * tempo / (speed * bpm) : 0;
            if (rows >= 1 && rows <= 64 && std::fabs(rows - std::round(rows)) < 0.05) known = static_cast<int>(std::round(rows));
        }
        return known;
    }
    bool getRowTime(int order, int row, double& seconds) override {
        if (row < 0 || row >= getRowCount(order)) return false;
        seconds = module->set_position_order_row(order, row);
        return true;
    }

private:
    static const int kDefaultRowsPerBeat = 4;
    std::unique_ptr<openmpt::module> module;
    std::vector<int> beats;  // per order: 0 until asked
};

std::unique_ptr<openmpt::module> load(const unsigned char* data, size_t size) {
    try {
        return std::make_unique<openmpt::module>(reinterpret_cast<const std::uint8_t*>(data), size, gQuiet);
    } catch (...) {
        return nullptr;
    }
}
}  // namespace

bool isDecoderVersionExpected() {
    std::uint32_t running = openmpt::get_library_version();
    std::uint32_t built = (OPENMPT_API_VERSION_MAJOR << 24) | (OPENMPT_API_VERSION_MINOR << 16) | OPENMPT_API_VERSION_PATCH;
    return running == built;
}

std::unique_ptr<IOvSongMap> openSongMap(const unsigned char* data, size_t size) {
    std::unique_ptr<openmpt::module> module = load(data, size);
    if (!module) return nullptr;
    return std::make_unique<SongMap>(std::move(module));
}

std::unique_ptr<IOvSource> openModuleSource(const unsigned char* data, size_t size) {
    std::unique_ptr<openmpt::module> original = load(data, size);
    if (!original) return nullptr;
    std::vector<std::vector<std::vector<unsigned char>>> marks;
    int patterns = original->get_num_patterns();
    int channels = original->get_num_channels();
    marks.resize(static_cast<size_t>(std::max(patterns, 0)));
    try {
        for (int p = 0; p < patterns; ++p) {
            int rows = original->get_pattern_num_rows(p);
            marks[static_cast<size_t>(p)].resize(static_cast<size_t>(std::max(rows, 0)));
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < channels; ++c) {
                    if (original->format_pattern_row_channel_command(p, r, c, openmpt::module::command_effect) != "Z")
                        continue;
                    marks[static_cast<size_t>(p)][static_cast<size_t>(r)].push_back(
                        original->get_pattern_row_channel_command(p, r, c, openmpt::module::command_parameter));
                }
            }
        }
    } catch (...) {
        return nullptr;
    }
    // The marks are only marks: XM plays Zxx as a filter macro, so the copy that
    // plays has them blanked.
    std::vector<unsigned char> quiet(data, data + size);
    if (blankXmMarks(quiet.data(), quiet.size()) != 0) {
        std::unique_ptr<openmpt::module> playing = load(quiet.data(), quiet.size());
        if (!playing) return nullptr;
        return std::make_unique<ModuleSource>(std::move(playing), std::move(marks));
    }
    return std::make_unique<ModuleSource>(std::move(original), std::move(marks));
}
