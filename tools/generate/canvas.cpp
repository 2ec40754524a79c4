/*
 * Draws shapes and bitmap text into a float RGBA pixel buffer and turns the result into 8-bit
 * pixels or a PNG. A shape is a distance function, negative inside and positive outside, in
 * pixels; the free functions at the end supply such distances. Fills turn distance into edge
 * coverage, and both fills and text go through the same blend, so later drawing lies over earlier
 * drawing. Colours keep straight alpha, not multiplied into the channels, until they are clamped
 * and rounded on output.
 */
#include "tools/generate/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "resources/font5x7.h"
#include "tools/png/png_write.h"

Colour rgb(unsigned hex, float alpha) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, alpha};
}

// Alpha is interpolated too, and t is not clamped, so values outside 0 to 1 extrapolate.
Colour mix(const Colour& a, const Colour& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Canvas::Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height), Colour{0, 0, 0, 0}) {}

// Source-over with straight alpha: the weighted sum is divided by the resulting alpha. Half-opaque
// white over half-opaque black gives alpha 0.75 and a channel of 0.5 / 0.75, about 0.67.
void Canvas::blend(int x, int y, const Colour& c, float coverage) {
    float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    Colour& d = at(x, y);
    float out = a + d.a * (1 - a);
    if (out <= 0) return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
    d.a = out;
}

void Canvas::fill(const std::function<float(float, float)>& distance,
                  const std::function<Colour(float, float)>& colour) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            // Sampling at the pixel centre gives an edge one pixel wide: distance -0.5 or less
            // covers fully, 0 covers half, 0.5 or more nothing.
            float coverage = std::clamp(0.5f - distance(fx, fy), 0.0f, 1.0f);
            if (coverage > 0) blend(x, y, colour(fx, fy), coverage);
        }
    }
}

void Canvas::fill(const std::function<float(float, float)>& distance, const Colour& colour) {
    fill(distance, [&](float, float) { return colour; });
}

// Each character takes five columns and a gap, and the last gap is dropped: two characters at
// scale 2 give 24 - 2 = 22.
int Canvas::textWidth(const std::string& s, int scale) {
    return s.empty() ? 0 : static_cast<int>(s.size()) * 6 * scale - scale;
}

void Canvas::text(const std::string& s, float cx, float top, int scale, const Colour& colour) {
    int left = static_cast<int>(std::lround(cx - textWidth(s, scale) / 2.0f));
    int y0 = static_cast<int>(std::lround(top));
    for (size_t i = 0; i < s.size(); ++i) {
        const Glyph5x7* g = findGlyph(s[i]);
        // A character without a glyph still leaves its space, because positions come from the
        // index i.
        if (!g) continue;
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                // Bit 4 of a row is the leftmost column.
                if (!(g->rows[row] & (0x10 >> col))) continue;
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx) {
                        int x = left + static_cast<int>(i) * 6 * scale + col * scale + dx;
                        int y = y0 + row * scale + dy;
                        if (x >= 0 && y >= 0 && x < w && y < h) blend(x, y, colour, 1.0f);
                    }
                }
            }
        }
    }
}

std::vector<unsigned char> Canvas::bytes() const {
    std::vector<unsigned char> out(px.size() * 4);
    for (size_t i = 0; i < px.size(); ++i) {
        const Colour& c = px[i];
        out[i * 4 + 0] = static_cast<unsigned char>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
        out[i * 4 + 1] = static_cast<unsigned char>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
        out[i * 4 + 2] = static_cast<unsigned char>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
        out[i * 4 + 3] = static_cast<unsigned char>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
    }
    return out;
}

bool Canvas::savePng(const std::string& path) const {
    std::vector<unsigned char> data = bytes();
    PngImage image;
    image.width = static_cast<unsigned>(w);
    image.height = static_cast<unsigned>(h);
    // The image only points into data, which must live until the write returns.
    image.rows = data.data();
    image.compression = 9;
    return writePngFile(path, image);
}

float circleDistance(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// Measures to a box shrunk by radius, then subtracts radius to round the corners. The hypot term
// works outside the shrunk box, the min term inside it.
float boxDistance(float x, float y, float cx, float cy, float hw, float hh, float radius) {
    float qx = std::fabs(x - cx) - (hw - radius), qy = std::fabs(y - cy) - (hh - radius);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float segmentDistance(float x, float y, float ax, float ay, float bx, float by, float thickness) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // Clamping the projection to the segment gives the line round ends.
    float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - thickness * 0.5f;
}

float polygonDistance(float x, float y, const std::vector<std::pair<float, float>>& p) {
    float d = 1e9f;
    bool inside = false;
    // j trails i and starts at the last point, which closes the outline. With no points the loop
    // is skipped and the result is a huge outside distance.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        float ex = p[j].first - p[i].first, ey = p[j].second - p[i].second;
        float wx = x - p[i].first, wy = y - p[i].second;
        float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
        // Each edge crossed to the right of the point flips inside. The strict comparison skips
        // horizontal edges, so the division never meets a zero height.
        if (((p[i].second > y) != (p[j].second > y)) &&
            (x < (p[j].first - p[i].first) * (y - p[i].second) / (p[j].second - p[i].second) + p[i].first)) {
            inside = !inside;
        }
    }
    return inside ? -d : d;
}
