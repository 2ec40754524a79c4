// The generator's 2D workshop: a cairo image of a given size to draw on with
// cairo's vector paths and gradients, and type set by pango in DejaVu Sans. The
// same build draws the same bytes: no hinting, greyscale anti-aliasing.
#pragma once

#include <cairo.h>

#include <string>

class Painting {
public:
    Painting(int width, int height);
    ~Painting();
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;
    cairo_t* cr() const { return context; }
    int width() const { return w; }
    int height() const { return h; }
    // Straight (not premultiplied) RGBA, 8 bits a channel; false when the file
    // cannot be written.
    bool savePng(const std::string& path) const;

private:
    int w, h;
    cairo_surface_t* surface;
    cairo_t* context;
};

// Font options that make type the same on every machine with the same font
// files: no hinting, unhinted metrics, greyscale anti-aliasing. The caller owns
// them (cairo_font_options_destroy).
cairo_font_options_t* unhintedFontOptions();

// 0xRRGGBB as the source colour, or as a gradient stop.
void setColour(cairo_t* cr, unsigned hex, double alpha = 1.0);
void addStop(cairo_pattern_t* pattern, double offset, unsigned hex, double alpha = 1.0);
// hex darkened (amount < 0, towards black) or lightened (towards white).
unsigned shade(unsigned hex, double amount);
// A rectangle with rounded corners as the current path.
void roundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r);

struct TextStyle {
    double size = 16;  // pixels, the em
    bool bold = true;
    bool condensed = false;
};
// The line set in DejaVu Sans, centred on cx with its ink's middle at cy, as
// the current path (fill or stroke it). Returns the ink's width.
double textPath(cairo_t* cr, const std::string& line, double cx, double cy, const TextStyle& style);
// The ink width the line would have.
double textWidth(const std::string& line, const TextStyle& style);
