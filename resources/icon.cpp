#include "resources/icon.h"

#include <algorithm>
#include <cmath>

namespace {
float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Coverage of a rounded square of half-size h and corner radius r at (x, y).
float roundedSquare(float x, float y, float h, float r) {
    float qx = std::fabs(x) - (h - r), qy = std::fabs(y) - (h - r);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    return clamp01(0.5f - outside);
}

void draw(unsigned char* out) {
    const float c = kIconSize / 2.0f;
    for (int py = 0; py < kIconSize; ++py) {
        for (int px = 0; px < kIconSize; ++px) {
            float x = px + 0.5f - c, y = py + 0.5f - c;
            float t = (py + 0.5f) / kIconSize;
            // A dusk gradient from violet to teal.
            float r = 0.36f * (1 - t) + 0.10f * t, g = 0.22f * (1 - t) + 0.55f * t, b = 0.62f * (1 - t) + 0.58f * t;
            float a = roundedSquare(x, y, 30.0f, 9.0f);
            // The crystal: a diamond with a lit left face and a shaded right face.
            float d = std::fabs(x) / 17.0f + std::fabs(y + 1.0f) / 24.0f;
            float crystal = clamp01((1.0f - d) * 12.0f);
            float face = x < 0 ? 0.97f : 0.80f;
            float facet = (y < -8.0f + std::fabs(x) * 0.35f) ? 1.0f : 0.90f;
            float shade = face * facet;
            r = r * (1 - crystal) + shade * 0.95f * crystal;
            g = g * (1 - crystal) + shade * 0.97f * crystal;
            b = b * (1 - crystal) + shade * 1.00f * crystal;
            // A glint at the upper left.
            float glint = clamp01(1.0f - std::hypot(x + 17.0f, y + 17.0f) / 5.0f);
            r += glint * 0.6f;
            g += glint * 0.6f;
            b += glint * 0.6f;
            unsigned char* p = out + (py * kIconSize + px) * 4;
            p[0] = static_cast<unsigned char>(clamp01(r) * 255.0f + 0.5f);
            p[1] = static_cast<unsigned char>(clamp01(g) * 255.0f + 0.5f);
            p[2] = static_cast<unsigned char>(clamp01(b) * 255.0f + 0.5f);
            p[3] = static_cast<unsigned char>(a * 255.0f + 0.5f);
        }
    }
}
}  // namespace

const unsigned char* iconPixels() {
    static unsigned char pixels[kIconSize * kIconSize * 4];
    static bool drawn = false;
    if (!drawn) {
        draw(pixels);
        drawn = true;
    }
    return pixels;
}
