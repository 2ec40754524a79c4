/*
 * Draws into an in-memory cairo image, whose scale turns layout units into pixels, and writes the
 * result out as a PNG. The path helpers for rounded boxes and text only add outlines to the
 * context, so the caller sets a colour or gradient and then fills or strokes. Text is measured on
 * a throwaway one-pixel painting through one shared layout function, so a measured width agrees
 * with what is later drawn.
 */
#include "tools/generate/painting.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pngwrite/png_write.h"

Painting::Painting(int width, int height) : Painting(width, height, width, height) {}

// The context needs the surface, so the members' declaration order matters. A layout of 200 x 100
// on 800 x 300 pixels scales x by 4 and y by 3.
Painting::Painting(int width, int height, int pixelsWide, int pixelsHigh)
    : w(pixelsWide), h(pixelsHigh), surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsWide, pixelsHigh)),
      context(cairo_create(surface)) {
    cairo_set_antialias(context, CAIRO_ANTIALIAS_GRAY);
    cairo_scale(context, static_cast<double>(pixelsWide) / width, static_cast<double>(pixelsHigh) / height);
}

Painting::~Painting() {
    cairo_destroy(context);
    cairo_surface_destroy(surface);
}

bool Painting::savePng(const std::string& path) const {
    // Pending drawing must reach the pixels before they are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The stride is in bytes and may exceed w * 4, so source rows step by it while the output is
    // packed tight.
    int stride = cairo_image_surface_get_stride(surface);
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            // Cairo keeps premultiplied ARGB in native words.
            uint32_t p = row[x];
            unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            unsigned char* out = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // Undoes the premultiplication, rounding to nearest: c = 64 at a = 128 gives (16320 +
            // 64) / 128 = 128. Zero alpha gives 0 rather than a division by zero.
            auto straight = [a](unsigned c) { return static_cast<unsigned char>(a ? std::min(255u, (c * 255 + a / 2) / a) : 0); };
            out[0] = straight(r);
            out[1] = straight(g);
            out[2] = straight(b);
            out[3] = static_cast<unsigned char>(a);
        }
    }
    PngImage image;
    image.width = static_cast<unsigned>(w);
    image.height = static_cast<unsigned>(h);
    // Points into rgba, which must live until the write returns.
    image.rows = rgba.data();
    // zlib's level 8: within a percent of level 9's size on these large, flat
    // pictures, in half the time.
    image.compression = 8;
    return writePngFile(path, image);
}

cairo_font_options_t* unhintedFontOptions() {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    return options;
}

void setColour(cairo_t* cr, unsigned hex, double alpha) {
    cairo_set_source_rgba(cr, ((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0, alpha);
}

void addStop(cairo_pattern_t* pattern, double offset, unsigned hex, double alpha) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, ((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0,
                                      (hex & 255) / 255.0, alpha);
}

// Works on each channel alone: 0x80 becomes 64 at -0.5 and 192 at 0.5. The clamp keeps amounts
// beyond -1 and 1 within a byte.
unsigned shade(unsigned hex, double amount) {
    unsigned result = 0;
    for (int shift : {16, 8, 0}) {
        double c = (hex >> shift) & 255;
        c = amount < 0 ? c * (1 + amount) : c + (255 - c) * amount;
        result |= static_cast<unsigned>(std::clamp(c + 0.5, 0.0, 255.0)) << shift;
    }
    return result;
}

void roundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r) {
    const double pi = 3.14159265358979;
    // Keeps cairo from drawing a line from an earlier current point to the first arc. The arcs
    // then run clockwise on screen from the top right, and cairo joins them with the straight
    // sides; r should not exceed half the shorter side.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

namespace {
// A layout of the line in the style, unhinted, for the context.
PangoLayout* layoutFor(cairo_t* cr, const std::string& line, const TextStyle& style) {
    // The caller owns the layout and releases it with g_object_unref.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = unhintedFontOptions();
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    // The layout already exists when its context's options change, so it has to be told.
    pango_layout_context_changed(layout);
    cairo_font_options_destroy(options);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    if (style.condensed) pango_font_description_set_stretch(font, PANGO_STRETCH_CONDENSED);
    // An absolute size is in device units, so the em doesn't depend on a resolution in dots per
    // inch.
    pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, line.c_str(), -1);
    return layout;
}
}  // namespace

double textPath(cairo_t* cr, const std::string& line, double cx, double cy, const TextStyle& style) {
    // Laid out on one pixel a unit, so the line takes the same place on a
    // painting of any pixel size; its outlines are then drawn through this
    // painting's scale, at the size they are seen (pango lays out a stretched
    // context's type wrongly).
    Painting units(1, 1);
    PangoLayout* layout = layoutFor(units.cr(), line, style);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // Pango starts the layout's top left at the current point, and the ink lies offset from there.
    // With cx = 100, ink.x = 2 and a width of 40, the start is 78 and the ink spans 80 to 120.
    cairo_move_to(cr, cx - ink.x - ink.width / 2.0, cy - ink.y - ink.height / 2.0);
    pango_cairo_layout_path(cr, layout);
    g_object_unref(layout);
    return ink.width;
}

double textWidth(const std::string& line, const TextStyle& style) {
    Painting scratch(1, 1);
    PangoLayout* layout = layoutFor(scratch.cr(), line, style);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    g_object_unref(layout);
    return ink.width;
}
