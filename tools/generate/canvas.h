// A small RGBA painter for the generator: shapes given as signed distances (in
// pixels, negative inside) are filled with anti-aliased edges and laid over what
// is there. Colours are straight (not premultiplied) 0..1.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct Colour {
    float r, g, b, a = 1.0f;
};

Colour rgb(unsigned hex, float alpha = 1.0f);
Colour mix(const Colour& a, const Colour& b, float t);

class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return w; }
    int height() const { return h; }
    // Fills where distance(x, y) < 0 (pixel centres at +0.5), coverage from the
    // distance; colour may depend on the position.
    void fill(const std::function<float(float, float)>& distance, const std::function<Colour(float, float)>& colour);
    void fill(const std::function<float(float, float)>& distance, const Colour& colour);
    // Pixel text in the 5 x 7 font, each font pixel scale x scale, centred on cx.
    void text(const std::string& s, float cx, float top, int scale, const Colour& colour);
    static int textWidth(const std::string& s, int scale);
    Colour& at(int x, int y) { return px[static_cast<size_t>(y * w + x)]; }
    // 8-bit RGBA, top row first.
    std::vector<unsigned char> bytes() const;
    bool savePng(const std::string& path) const;

private:
    void blend(int x, int y, const Colour& c, float coverage);
    int w, h;
    std::vector<Colour> px;
};

// Distances of common shapes.
float circleDistance(float x, float y, float cx, float cy, float r);
float boxDistance(float x, float y, float cx, float cy, float hw, float hh, float radius = 0);
float segmentDistance(float x, float y, float ax, float ay, float bx, float by, float thickness);
float polygonDistance(float x, float y, const std::vector<std::pair<float, float>>& points);
