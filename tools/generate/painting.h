// The generator's 2D workshop: a cairo image of a given size to draw on with
// cairo's vector paths and gradients, and type set by pango in DejaVu Sans. The
// same build draws the same bytes: no hinting, greyscale anti-aliasing.
#pragma once

#include <cairo.h>

#include <string>

class Painting {
public:
    // A picture of width x height pixels.
    Painting(int width, int height);
    // A picture laid out in units of width x height and drawn on pixelsWide x
    // pixelsHigh pixels: the same drawing calls make the same picture at any
    // size, stretched to fill the pixels (each way by its own factor), with all
    // the detail the pixels can hold: outlines and type are drawn at the size
    // of the pixels, never enlarged from a smaller picture.
    Painting(int width, int height, int pixelsWide, int pixelsHigh);
    ~Painting();
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;
    cairo_t* cr() const { return context; }
    // The size in pixels.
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
// the current path (fill or stroke it), in the painting's units: placed where it
// would be on a picture of one pixel a unit, whatever the pixels. Returns the
// ink's width.
double textPath(cairo_t* cr, const std::string& line, double cx, double cy, const TextStyle& style);
// The ink width the line would have.
double textWidth(const std::string& line, const TextStyle& style);
