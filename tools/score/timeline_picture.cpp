/*
 * Draws a checked score as a timeline, in SVG or PNG, with cairo. The module is first rendered
 * again with libopenmpt to get its loudness and the starts of its order entries. Picture then
 * turns seconds into horizontal pixels for the whole drawing, and draw paints the bands from top
 * to bottom, with the failures in red last. The picture's height is worked out before drawing, so
 * the row height and the number of listed failures must agree between writeTimelinePicture and
 * draw.
 */
#include "tools/score/timeline_picture.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "music/music.h"
#include "system/effect.h"

namespace {
struct Rgb {
    double r, g, b;
};

// Reads RRGGBB: "FF8000" gives 1, 0.502 and 0. Text that does not start as a hexadecimal number
// gives black.
Rgb hexColour(const std::string& text) {
    unsigned value = static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 16));
    return {((value >> 16) & 255) / 255.0, ((value >> 8) & 255) / 255.0, (value & 255) / 255.0};
}

// Where the picture's bands lie, from the top.
const double kBackgroundY = 72, kOrdersY = 104, kLoudnessY = 128, kRowsY = 238;

// The music's loudness (RMS, dBFS) every 50 ms and the entries of its order
// list in the order they play.
struct MusicShape {
    // Entry i covers the time from i * step to (i + 1) * step.
    std::vector<double> loudness;
    std::vector<TimelineOrder> orders;
    double step = 0.05;
};

// Renders the module from start to end in blocks of one step, noting the order entry before each
// block and the loudness after it.
MusicShape measureMusic(const std::string& path) {
    MusicShape shape;
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Takes libopenmpt's log messages, which are then dropped.
    std::ostringstream quiet;
    // An exception, such as for a file that is missing or no module, ends the measuring. The
    // caller gets what was gathered so far, perhaps nothing, and can still draw.
    try {
        openmpt::module module(bytes.data(), bytes.size(), quiet);
        // Each entry's second to the sample, as the module times it, from a copy that does not play.
        openmpt::module timing(bytes.data(), bytes.size(), quiet);
        // As loud as the demo plays it.
        module.set_render_param(openmpt::module::RENDER_MASTERGAIN_MILLIBEL, OV_MUSIC_GAIN_MILLIBEL);
        // Two floats per frame: at 44100 Hz a step is 2205 frames, 4410 floats.
        std::vector<float> stereo(static_cast<size_t>(OV_SAMPLE_RATE * shape.step) * 2);
        int lastOrder = -1;
        const double end = module.get_duration_seconds();
        for (double t = 0;; t += shape.step) {
            int order = module.get_current_order(), pattern = module.get_current_pattern();
            // Past the end (the fade-out) libopenmpt stands at the start again: no entry plays there.
            if (order != lastOrder && t < end) {
                // An entry played again (a jump back) is timed by its first play: here, by the step.
                double start = timing.set_position_order_row(order, 0);
                // The change is noticed at most one step late, so a believable start lies just
                // before t. At t = 10.00 a start of 9.97 is kept, while an entry first played at
                // 2.00 and now played again gets 10.00.
                if (start < t - shape.step - 0.01 || start > t + 0.01) start = t;
                shape.orders.push_back({start, order, pattern});
                lastOrder = order;
            }
            size_t got = module.read_interleaved_stereo(OV_SAMPLE_RATE, stereo.size() / 2, stereo.data());
            if (got == 0) break;
            double energy = 0;
            // Both channels are summed and divided by the samples really read, so a short last
            // block does not look quieter.
            for (size_t i = 0; i < got * 2; ++i) energy += stereo[i] * stereo[i];
            // The small addend keeps the logarithm finite: silence gives -120 dB, a mean square of
            // 1 gives 0 dB.
            shape.loudness.push_back(10 * std::log10(energy / (got * 2) + 1e-12));
        }
    } catch (...) {
    }
    return shape;
}

// Drawing helpers over a cairo context that the caller owns and destroys. The length is kept at 1
// s or more so that x() never divides by zero.
class Picture {
public:
    Picture(cairo_t* cr_, int width_, double length_) : cr(cr_), width(width_), length(std::max(length_, 1.0)) {}

    // Maps seconds to the space between the margins: with a width of 1130 and a length of 100 s,
    // 50 s lies at 110 + 1000 * 50 / 100 = 610. Times past the length are not clipped.
    double x(double t) const { return left + (width - left - right) * t / length; }

    // py is the baseline of the text, not its top.
    void text(double px, double py, const std::string& s, double size, Rgb c, bool bold = false) {
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, size);
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_move_to(cr, px, py);
        cairo_show_text(cr, s.c_str());
    }
    // Measures with the face that the last text() chose, bold or normal, so the order of calls
    // matters.
    double textWidth(const std::string& s, double size) {
        cairo_set_font_size(cr, size);
        cairo_text_extents_t e;
        cairo_text_extents(cr, s.c_str(), &e);
        return e.x_advance;
    }
    void rect(double x0, double y0, double w, double h, Rgb c, double alpha = 1) {
        cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
        cairo_rectangle(cr, x0, y0, w, h);
        cairo_fill(cr);
    }
    void line(double x0, double y0, double x1, double y1, Rgb c, double w = 1, double alpha = 1) {
        cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
        cairo_set_line_width(cr, w);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_stroke(cr);
    }

    cairo_t* cr;
    int width;
    double length;
    // The left margin leaves room for the band and row names, which start at 10.
    double left = 110, right = 20;
};

const Rgb kInk{0.12, 0.12, 0.14}, kGrey{0.55, 0.55, 0.58}, kRed{0.85, 0.1, 0.1}, kPaper{0.98, 0.98, 0.97};

// The rows of effects, in the order they first appear, and their colours.
const std::vector<std::pair<std::string, Rgb>>& effectRows() {
    // The position here is the row's number in the picture, and the picture's height follows the
    // count. An effect that is not listed gets no bar and no notification marks.
    static const std::vector<std::pair<std::string, Rgb>> rows = {
        {"super", {0.45, 0.45, 0.5}},   {"hyper", {0.50, 0.51, 0.82}}, {"organ", {0.35, 0.65, 0.35}},
        {"pommes", {0.93, 0.62, 0.18}}, {"credits", {0.55, 0.7, 0.37}}, {"olive", {0.2, 0.5, 0.25}},
        {"font", {0.6, 0.5, 0.8}},      {"lens", {0.3, 0.55, 0.85}},    {"greets", {0.9, 0.42, 0.85}},
    };
    return rows;
}

// A colour stands alone, a member with value 3 becomes "member 3", and an attribute without a
// value is just its name.
std::string shortLabel(const ScoreCue& c) {
    if (c.attribute == "color") return c.value;
    if (c.value.empty()) return c.attribute;
    return c.attribute + " " + c.value;
}

// Later shapes cover earlier ones, so the paper comes first and the red marks come after the bars.
void draw(Picture& p, const ScoreCheck& check, const MusicShape& music, const std::string& modulePath, int height) {
    cairo_t* cr = p.cr;
    p.rect(0, 0, p.width, height, kPaper);
    char title[256];
    std::snprintf(title, sizeof title, "%s: %.1f s, %zu marks, %zu failing", modulePath.c_str(), check.length,
                  check.cues.size(), check.failures.size());
    p.text(p.left, 28, title, 18, kInk, true);

    // The time axis: a tick every 10 s, a label every 30 s.
    const double axisY = 60;
    for (int s = 0; s <= p.length; s += 10) {
        p.line(p.x(s), axisY - 4, p.x(s), height - 40, kGrey, 0.5, s % 30 == 0 ? 0.6 : 0.25);
        if (s % 30 == 0) {
            char label[16];
            std::snprintf(label, sizeof label, "%d:%02d", s / 60, s % 60);
            p.text(p.x(s) - 12, axisY - 8, label, 12, kInk);
        }
    }

    // The background as it shows: each colour fades in over half a second.
    const double bandY = kBackgroundY, bandH = 26;
    p.text(10, bandY + 18, "background", 12, kInk);
    Rgb colour{0, 0, 0};
    double from = 0;
    // Fades from a to b in the first half second; beyond its end the gradient holds b. A shorter
    // span ends its fade at t1, so the next one starts from the right colour. The extra half pixel
    // closes the seam between spans.
    auto paint = [&](double t0, double t1, Rgb a, Rgb b) {
        cairo_pattern_t* g = cairo_pattern_create_linear(p.x(t0), 0, p.x(std::min(t0 + 0.5, t1)), 0);
        cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
        cairo_set_source(cr, g);
        cairo_rectangle(cr, p.x(t0), bandY, p.x(t1) - p.x(t0) + 0.5, bandH);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    };
    Rgb before = colour;
    // A colour cue closes the span before it. With red at 4 s and blue at 9 s: black until 4, a
    // fade to red that holds until 9, then a fade to blue, which the call after the loop paints up
    // to the end.
    for (const ScoreCue& c : check.cues) {
        if (c.effect != "super" || c.attribute != "color") continue;
        paint(from, c.time, before, colour);
        before = colour;
        colour = hexColour(c.value);
        from = c.time;
    }
    paint(from, p.length, before, colour);

    // The order list as it plays: each entry a box from its start to the
    // next's, with its place in the list and its pattern ("12 p7") where there
    // is room, its place alone where there is less.
    const double ordersH = 18;
    p.text(10, kOrdersY + 9, "orders", 12, kInk);
    p.text(10, kOrdersY + 20, "p: pattern", 8, kGrey);
    for (size_t i = 0; i < music.orders.size(); ++i) {
        const TimelineOrder& e = music.orders[i];
        // The last entry has no successor, so its box runs to the end of the picture.
        double x0 = p.x(e.start), x1 = p.x(i + 1 < music.orders.size() ? music.orders[i + 1].start : p.length);
        p.rect(x0, kOrdersY, x1 - x0, ordersH, i % 2 ? Rgb{0.86, 0.88, 0.93} : Rgb{0.78, 0.81, 0.89});
        p.line(x0, kOrdersY, x0, kOrdersY + ordersH, kInk, 1);
        std::string place = std::to_string(e.order), pattern = " p" + std::to_string(e.pattern);
        // Leaves 3 pixels free on either side.
        double room = x1 - x0 - 6;
        if (p.textWidth(place + pattern, 10) <= room) {
            p.text(x0 + 3, kOrdersY + 13, place, 10, kInk, true);
            // The place has just been drawn bold, so it is measured bold and the pattern starts
            // right where it ends.
            p.text(x0 + 3 + p.textWidth(place, 10), kOrdersY + 13, pattern, 10, kInk);
        } else if (p.textWidth(place, 10) <= room) {
            p.text(x0 + 3, kOrdersY + 13, place, 10, kInk, true);
        }
    }

    // The loudness, each entry's start drawn across it.
    const double loudY = kLoudnessY, loudH = 90;
    p.text(10, loudY + 50, "loudness", 12, kInk);
    p.rect(p.left, loudY, p.x(p.length) - p.left, loudH, {0.93, 0.93, 0.92});
    for (const TimelineOrder& e : music.orders) p.line(p.x(e.start), loudY, p.x(e.start), loudY + loudH, kGrey, 0.6, 0.7);
    // The outline starts on the floor of the band, follows the loudness and returns to the floor,
    // so the fill covers the area under the curve.
    cairo_move_to(cr, p.x(0), loudY + loudH);
    for (size_t i = 0; i < music.loudness.size(); ++i) {
        // -60 dB and anything quieter lies on the floor, 0 dB at the top; -30 dB is halfway, 45
        // pixels down.
        double db = std::clamp(music.loudness[i], -60.0, 0.0);
        cairo_line_to(cr, p.x(i * music.step), loudY + loudH * (-db / 60.0));
    }
    cairo_line_to(cr, p.x(music.loudness.size() * music.step), loudY + loudH);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.2, 0.35, 0.6, 0.65);
    cairo_fill(cr);
    p.text(p.left - 40, loudY + 10, "0 dB", 9, kGrey);
    p.text(p.left - 46, loudY + loudH, "-60 dB", 9, kGrey);

    // One row per effect: its life, its notifications, the captions' windows.
    const double rowsY = kRowsY, rowH = 44;
    std::map<std::string, int> rowOf;
    for (size_t i = 0; i < effectRows().size(); ++i) {
        rowOf[effectRows()[i].first] = static_cast<int>(i);
        // Row i starts at 238 + 44 * i, so the third row starts at 326.
        double y = rowsY + i * rowH;
        p.text(10, y + 22, effectRows()[i].first, 13, kInk, true);
        p.line(p.left, y + rowH, p.x(p.length), y + rowH, kGrey, 0.5, 0.3);
    }
    std::map<std::string, double> born;
    // Alive from the start, as in checkScore, so its bar needs no create.
    born["super"] = 0;
    std::map<std::string, double> lastLabelEnd;
    auto bar = [&](const std::string& name, double t0, double t1) {
        auto row = rowOf.find(name);
        if (row == rowOf.end()) return;
        double y = rowsY + row->second * rowH;
        Rgb c = effectRows()[row->second].second;
        p.rect(p.x(t0), y + 6, p.x(t1) - p.x(t0), 14, c, 0.85);
    };
    // A create opens a life and a delete closes it with a bar; a delete without an open life draws
    // nothing. Created at 10 s, deleted at 25 s and created again at 40 s, an effect gets a bar
    // from 10 to 25 here and one from 40 to the music's end after this loop.
    for (const ScoreCue& c : check.cues) {
        if (c.kind == OV_EVENT_CREATE) born[c.effect] = c.time;
        if (c.kind == OV_EVENT_DELETE && born.count(c.effect)) {
            bar(c.effect, born[c.effect], c.time);
            born.erase(c.effect);
        }
    }
    for (auto& [name, t0] : born) bar(name, t0, check.length);
    for (const ScoreCue& c : check.cues) {
        auto row = rowOf.find(c.effect);
        if (c.kind != OV_EVENT_NOTIFY || row == rowOf.end()) continue;
        double y = rowsY + row->second * rowH;
        if (c.effect == "credits" && c.attribute == "member") {
            // The 1.5 s that checkScore demands between captions: where two of these windows
            // overlap, the second caption came too soon.
            p.rect(p.x(c.time), y + 22, p.x(c.time + 1.5) - p.x(c.time), 8, {0.1, 0.1, 0.1}, 0.35);
        }
        p.line(p.x(c.time), y + 3, p.x(c.time), y + 23, kInk, 1);
        std::string label = shortLabel(c);
        double w = p.textWidth(label, 9);
        // A label that would run into the previous one in its row is left out, though its tick
        // stays. One starting at 202 and 30 wide blocks the row up to 236, which includes a gap of
        // 4.
        if (p.x(c.time) + 2 >= lastLabelEnd[c.effect]) {
            p.text(p.x(c.time) + 2, y + 39, label, 9, kInk);
            lastLabelEnd[c.effect] = p.x(c.time) + 2 + w + 4;
        }
    }
    // The quit.
    for (const ScoreCue& c : check.cues) {
        if (c.kind == OV_EVENT_QUIT) {
            p.line(p.x(c.time), axisY, p.x(c.time), rowsY + effectRows().size() * rowH, kInk, 2);
            p.text(p.x(c.time) - 30, axisY + 8, "quit", 11, kInk, true);
        }
    }

    // Everything that would fail: a red line at its time, the reason below.
    double listY = rowsY + effectRows().size() * rowH + 24;
    // Goes by the failures, not the cues, so a missing quit also turns the heading red.
    p.text(10, listY, check.failures.empty() ? "No event would fail." : "Events that would fail:", 13,
           check.failures.empty() ? kInk : kRed, true);
    int n = 0;
    for (const ScoreCue& c : check.cues) {
        if (c.problem.empty()) continue;
        auto row = rowOf.find(c.effect);
        // A cue whose effect has no row, such as an unknown signal, is marked in the first row.
        double y0 = row == rowOf.end() ? rowsY : rowsY + row->second * rowH;
        p.line(p.x(c.time), y0, p.x(c.time), y0 + rowH, kRed, 3);
        char line[512];
        std::snprintf(line, sizeof line, "%7.2f s  %s: %s", c.time, c.event.c_str(), c.problem.c_str());
        // The list shows the first 12 failures, but the others still get their red line above. n
        // counts on, and the line about the quit goes below the last one listed.
        if (n < 12) p.text(10, listY + 20 + 17 * n, line, 12, kRed);
        ++n;
    }
    if (!check.endsWithQuit) p.text(10, listY + 20 + 17 * std::min(n, 12), "The music does not end on the quit.", 12, kRed);
    if (!check.unusedSignals.empty()) {
        std::string unused = "Signals of the score the music never sends:";
        for (int s : check.unusedSignals) unused += " " + std::to_string(s);
        p.text(420, listY, unused, 12, kRed);
    }
}
}  // namespace

// Renders the whole module to find the entries; the list is empty if it cannot be loaded.
std::vector<TimelineOrder> timelineOrders(const std::string& modulePath) { return measureMusic(modulePath).orders; }

// Returns false, with a message on stderr, when cairo reports an error. A module that cannot be
// measured only leaves its bands empty.
bool writeTimelinePicture(const ScoreCheck& check, const std::string& modulePath, const std::string& path, int width) {
    MusicShape music = measureMusic(modulePath);
    size_t problems = 0;
    for (const ScoreCue& c : check.cues) problems += !c.problem.empty();
    // 44 is draw's row height and 12 its limit of listed failures. With nine rows the height is
    // 724 without problems and 928 with 12 or more.
    int height = static_cast<int>(kRowsY) + static_cast<int>(effectRows().size()) * 44 + 60 + 17 * static_cast<int>(std::min<size_t>(problems, 12)) + 30;
    // Only a lower-case ".svg" after at least one other character selects SVG; other names get a
    // PNG.
    bool svg = path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
    cairo_surface_t* surface = svg ? cairo_svg_surface_create(path.c_str(), width, height)
                                   : cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    // The longer of the two lengths, so that neither the cues nor the loudness run past the right
    // edge.
    Picture picture(cr, width, std::max(check.length, music.loudness.size() * music.step));
    draw(picture, check, music, modulePath, height);
    cairo_destroy(cr);
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    if (svg) {
        // Finishing the surface writes out the rest of the SVG, so the status is read after it.
        // Cairo keeps an earlier error in the surface, so a file that could not be opened shows up
        // here too.
        cairo_surface_finish(surface);
        status = cairo_surface_status(surface);
    } else {
        status = cairo_surface_write_to_png(surface, path.c_str());
    }
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "score_check: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(status));
        return false;
    }
    return true;
}
