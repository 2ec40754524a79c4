// The demo's 45 images: blobs, member captions, faces, greeting signs, symbols.
#include <cmath>
#include <string>

#include "tools/generate/canvas.h"
#include "tools/generate/generate.h"

namespace {
const float kPi = 3.14159265f;

Colour hsv(float h, float s, float v) {
    h = h - std::floor(h);
    float i = std::floor(h * 6), f = h * 6 - i;
    float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    switch (static_cast<int>(i) % 6) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

// A glass bead: soft edge, lit from the upper left, with a highlight.
void blob(Canvas& c, const Colour& base, bool lead) {
    float R = c.width() / 2.0f;
    c.fill([&](float x, float y) { return circleDistance(x, y, R, R, R - 0.5f); },
           [&](float x, float y) {
               float dx = (x - R) / R, dy = (y - R) / R;
               float r2 = std::min(1.0f, dx * dx + dy * dy);
               float light = std::clamp(0.75f - 0.45f * (dx + dy), 0.35f, 1.2f);
               Colour col{base.r * light, base.g * light, base.b * light, 1};
               float hi = std::exp(-((dx + 0.35f) * (dx + 0.35f) + (dy + 0.4f) * (dy + 0.4f)) * 18.0f);
               col = mix(col, Colour{1, 1, 1, 1}, std::min(1.0f, hi * (lead ? 1.0f : 0.8f)));
               col.a = (1 - r2) * (1 - r2) * 1.15f;
               return col;
           });
    if (lead) {
        // A four-pointed glint over the lead blob.
        for (int k = 0; k < 2; ++k) {
            c.fill([&](float x, float y) {
                       float dx = std::fabs(x - R), dy = std::fabs(y - R);
                       if (k) std::swap(dx, dy);
                       return dx * 7.0f + dy * 0.8f - R * 0.9f;
                   },
                   Colour{1, 1, 0.92f, 0.55f});
        }
    }
}

void writeBlobs(const std::string& dir, Report& report) {
    for (int i = 0; i < 12; ++i) {
        Canvas c(64, 64);
        float t = i / 11.0f;
        blob(c, hsv(0.50f + 0.40f * t, 0.65f, 1.0f), false);
        report.image(c.savePng(dir + "/blob" + std::to_string(i) + ".png"));
    }
    Canvas lead(64, 64);
    blob(lead, rgb(0xffd34d), true);
    report.image(lead.savePng(dir + "/blob12.png"));
}

// Captions: the role in large dark pixel letters with a pale halo, a short line
// under it, and what the role works in.
void writeMembers(const std::string& dir, Report& report) {
    const char* roles[7][2] = {{"CODE", "IN C++"},      {"MUSIC", "IN XM"},         {"GRAPHICS", "IN PIXELS"},
                               {"MODELS", "IN VERTICES"}, {"DIRECTION", "ON THE BEAT"}, {"SOUND", "IN WAVES"},
                               {"TESTING", "ON BUGS"}};
    const Colour accents[7] = {rgb(0xef6bde), rgb(0x6692ea), rgb(0xe49d2e), rgb(0x5e765f),
                               rgb(0x9b82ca), rgb(0x90b35f), rgb(0xdcdb92)};
    for (int i = 0; i < 7; ++i) {
        Canvas c(128, 64);
        const Colour halo{1, 1, 1, 0.55f}, ink = rgb(0x101020);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx || dy) c.text(roles[i][0], 64.0f + dx, 8.0f + dy, 2, halo);
            }
        }
        c.text(roles[i][0], 64, 8, 2, ink);
        int bar = Canvas::textWidth(roles[i][0], 2) / 2;
        c.fill([&](float x, float y) { return boxDistance(x, y, 64, 28, static_cast<float>(bar), 1.5f); },
               mix(accents[i], Colour{0, 0, 0, 1}, 0.35f));
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx || dy) c.text(roles[i][1], 64.0f + dx, 36.0f + dy, 1, halo);
            }
        }
        c.text(roles[i][1], 64, 36, 1, rgb(0x282838));
        report.image(c.savePng(dir + "/member" + std::to_string(i) + ".png"));
    }
}

struct FaceStyle {
    unsigned skin;
    unsigned hair;
    int hairKind;   // 0 none, 1 spikes, 2 bob, 3 cap, 4 antenna
    int eyes;       // 0 round, 1 happy arcs, 2 wink, 3 glasses
    int mouth;      // 0 smile, 1 open grin, 2 tongue, 3 small o
};

void face(Canvas& c, const FaceStyle& s) {
    const float C = 64, R = 46;
    Colour skin = rgb(s.skin), hair = rgb(s.hair), ink = rgb(0x1c1c28);
    Colour shade = mix(skin, Colour{0, 0, 0, 1}, 0.18f);
    // Ears, head with a soft shade toward the lower right, outline.
    for (float side : {-1.0f, 1.0f}) {
        c.fill([&](float x, float y) { return circleDistance(x, y, C + side * (R - 2), C + 4, 11); }, shade);
    }
    c.fill([&](float x, float y) { return circleDistance(x, y, C, C + 4, R + 2.5f); }, ink);
    c.fill([&](float x, float y) { return circleDistance(x, y, C, C + 4, R); },
           [&](float x, float y) {
               float t = std::clamp(((x - C) + (y - C)) / (2 * R) * 0.5f + 0.3f, 0.0f, 1.0f);
               return mix(skin, shade, t);
           });
    // Hair.
    if (s.hairKind == 1) {
        std::vector<std::pair<float, float>> spikes;
        for (int k = 0; k <= 10; ++k) {
            float a = kPi + kPi * k / 10.0f;
            float r = (k % 2) ? R + 14 : R - 2;
            spikes.push_back({C + r * std::cos(a), C + 2 + r * std::sin(a)});
        }
        spikes.push_back({C + R, C - 2});
        spikes.push_back({C - R, C - 2});
        c.fill([&](float x, float y) { return std::max(polygonDistance(x, y, spikes), y - (C - 12)); }, hair);
    } else if (s.hairKind == 2) {
        c.fill([&](float x, float y) {
                   float outer = circleDistance(x, y, C, C, R + 6);
                   float cut = -(boxDistance(x, y, C, C + 22, R - 10, 30, 12));
                   return std::max(std::max(outer, cut), y - (C + 30));
               },
               hair);
    } else if (s.hairKind == 3) {
        c.fill([&](float x, float y) { return std::max(circleDistance(x, y, C, C - 6, R + 3), y - (C - 16)); }, hair);
        c.fill([&](float x, float y) { return boxDistance(x, y, C + 30, C - 18, 24, 5, 4); },
               mix(hair, Colour{0, 0, 0, 1}, 0.25f));
    } else if (s.hairKind == 4) {
        c.fill([&](float x, float y) { return segmentDistance(x, y, C, C - R, C + 8, C - R - 14, 4); }, ink);
        c.fill([&](float x, float y) { return circleDistance(x, y, C + 9, C - R - 15, 6); }, hair);
    }
    // Cheeks.
    for (float side : {-1.0f, 1.0f}) {
        c.fill([&](float x, float y) { return circleDistance(x, y, C + side * 27, C + 20, 8); }, rgb(0xff7a8a, 0.45f));
    }
    // Eyes.
    for (float side : {-1.0f, 1.0f}) {
        float ex = C + side * 17, ey = C + 2;
        bool closed = s.eyes == 1 || (s.eyes == 2 && side > 0);
        if (closed) {
            c.fill([&](float x, float y) {
                       float d = std::fabs(std::hypot(x - ex, y - (ey + 5)) - 8) - 2;
                       return std::max(d, y - (ey + 3));
                   },
                   ink);
        } else {
            c.fill([&](float x, float y) { return circleDistance(x, y, ex, ey, 9); }, Colour{1, 1, 1, 1});
            c.fill([&](float x, float y) { return circleDistance(x, y, ex + 1.5f, ey + 1, 5); }, ink);
            c.fill([&](float x, float y) { return circleDistance(x, y, ex + 3, ey - 1.5f, 1.8f); }, Colour{1, 1, 1, 1});
        }
        if (s.eyes == 3) {
            c.fill([&](float x, float y) { return std::fabs(circleDistance(x, y, ex, ey, 12)) - 1.8f; }, ink);
        }
    }
    if (s.eyes == 3) {
        c.fill([&](float x, float y) { return segmentDistance(x, y, C - 5, C + 1, C + 5, C + 1, 3); }, ink);
    }
    // Mouth.
    float my = C + 22;
    if (s.mouth == 0) {
        c.fill([&](float x, float y) {
                   return std::max(std::fabs(std::hypot(x - C, y - (my - 10)) - 16) - 2.2f, (my - 4) - y);
               },
               ink);
    } else if (s.mouth == 1 || s.mouth == 2) {
        c.fill([&](float x, float y) { return std::max(circleDistance(x, y, C, my - 4, 15), (my - 3) - y); }, ink);
        c.fill([&](float x, float y) { return std::max(circleDistance(x, y, C, my - 4, 12), (my - 1) - y); },
               s.mouth == 2 ? rgb(0x7a2030) : rgb(0x5a1a24));
        if (s.mouth == 2) {
            c.fill([&](float x, float y) { return circleDistance(x, y, C + 3, my + 8, 6); }, rgb(0xff6f86));
        }
        c.fill([&](float x, float y) { return boxDistance(x, y, C, my - 1, 9, 1.5f); }, Colour{1, 1, 1, 1});
    } else {
        c.fill([&](float x, float y) { return std::fabs(circleDistance(x, y, C, my, 5)) - 2; }, ink);
    }
}

void writeFaces(const std::string& dir, Report& report) {
    const FaceStyle styles[7] = {
        {0xffcfa8, 0x3b2a20, 1, 0, 0}, {0xc98e5e, 0x1d1d1d, 2, 1, 1}, {0x9be2ff, 0x6a5acd, 4, 0, 3},
        {0xffe08a, 0xd9534f, 3, 2, 0}, {0x8a5a3c, 0x111111, 0, 3, 1}, {0xb6f2a0, 0x2e7d32, 1, 1, 2},
        {0xe6b3ff, 0xef6bde, 2, 3, 0},
    };
    for (int i = 0; i < 7; ++i) {
        Canvas c(128, 128);
        face(c, styles[i]);
        report.image(c.savePng(dir + "/face" + std::to_string(i) + ".png"));
    }
}

void writeGreetings(const std::string& dir, Report& report) {
    const char* lines[10][2] = {{"HELLO", "EVERYONE!"}, {"KEEP", "CODING"},   {"STAY", "CURIOUS"},
                                {"LOVE", "PIXELS"},     {"HAPPY", "TUNES"},   {"NEVER", "STOP"},
                                {"BE", "KIND"},         {"GOOD", "VIBES"},    {"DREAM", "BIG"},
                                {"SEE YOU", "SOON!"}};
    const Colour inks[3] = {rgb(0x2b2350), rgb(0x7a1f5c), rgb(0x1f4f5c)};
    for (int i = 0; i < 10; ++i) {
        Canvas c(128, 64);
        Colour board = mix(rgb(0xfff6dc), rgb(0xdcdb92), (i % 3) * 0.25f);
        c.fill([&](float x, float y) { return boxDistance(x, y, 64, 32, 63, 31, 7); }, rgb(0x3a2a1a));
        c.fill([&](float x, float y) { return boxDistance(x, y, 64, 32, 59.5f, 27.5f, 5); },
               [&](float, float y) { return mix(board, mix(board, rgb(0xe49d2e), 0.35f), y / 64.0f); });
        c.text(lines[i][0], 64, 9, 2, inks[i % 3]);
        c.text(lines[i][1], 64, 35, 2, inks[(i + 1) % 3]);
        report.image(c.savePng(dir + "/greets" + std::to_string(i) + ".png"));
    }
}

void outlined(Canvas& c, const std::function<float(float, float)>& shape, const Colour& fill) {
    c.fill([&](float x, float y) { return shape(x, y) - 2.5f; }, rgb(0x1c1c28));
    c.fill(shape, [&](float, float y) { return mix(fill, mix(fill, Colour{1, 1, 1, 1}, 0.45f), 1 - y / 64.0f); });
}

void writeSymbols(const std::string& dir, Report& report) {
    const float C = 32;
    for (int i = 0; i < 8; ++i) {
        Canvas c(64, 64);
        switch (i) {
        case 0: {  // star
            std::vector<std::pair<float, float>> p;
            for (int k = 0; k < 10; ++k) {
                float a = -kPi / 2 + k * kPi / 5, r = (k % 2) ? 11 : 25;
                p.push_back({C + r * std::cos(a), C + 2 + r * std::sin(a)});
            }
            outlined(c, [&](float x, float y) { return polygonDistance(x, y, p); }, rgb(0xffd34d));
            break;
        }
        case 1:  // heart
            outlined(c,
                     [&](float x, float y) {
                         float a = circleDistance(x, y, C - 10, C - 6, 12), b = circleDistance(x, y, C + 10, C - 6, 12);
                         std::vector<std::pair<float, float>> v = {{C - 21, C - 2}, {C + 21, C - 2}, {C, C + 22}};
                         return std::min(std::min(a, b), polygonDistance(x, y, v));
                     },
                     rgb(0xef476f));
            break;
        case 2:  // music note
            outlined(c,
                     [&](float x, float y) {
                         float head = circleDistance(x * 1.0f, y, C - 7, C + 14, 9);
                         float stem = boxDistance(x, y, C + 1, C - 4, 2.5f, 19);
                         float flag = segmentDistance(x, y, C + 2, C - 22, C + 16, C - 8, 6);
                         return std::min(std::min(head, stem), flag);
                     },
                     rgb(0x6692ea));
            break;
        case 3:  // moon
            outlined(c,
                     [&](float x, float y) {
                         return std::max(circleDistance(x, y, C, C, 23), -circleDistance(x, y, C + 11, C - 7, 19));
                     },
                     rgb(0xdcdb92));
            break;
        case 4:  // sun
            outlined(c,
                     [&](float x, float y) {
                         float d = circleDistance(x, y, C, C, 13);
                         for (int k = 0; k < 8; ++k) {
                             float a = k * kPi / 4;
                             d = std::min(d, segmentDistance(x, y, C + 17 * std::cos(a), C + 17 * std::sin(a),
                                                             C + 26 * std::cos(a), C + 26 * std::sin(a), 5));
                         }
                         return d;
                     },
                     rgb(0xe49d2e));
            break;
        case 5: {  // lightning
            std::vector<std::pair<float, float>> p = {{C + 6, C - 28}, {C - 14, C + 4}, {C - 1, C + 4},
                                                      {C - 8, C + 28}, {C + 15, C - 6}, {C + 2, C - 6}};
            outlined(c, [&](float x, float y) { return polygonDistance(x, y, p); }, rgb(0xfff05a));
            break;
        }
        case 6: {  // gem
            std::vector<std::pair<float, float>> p = {{C - 22, C - 8}, {C - 12, C - 20}, {C + 12, C - 20},
                                                      {C + 22, C - 8}, {C, C + 24}};
            outlined(c, [&](float x, float y) { return polygonDistance(x, y, p); }, rgb(0x5ee0c8));
            c.fill([&](float x, float y) { return segmentDistance(x, y, C - 22, C - 8, C + 22, C - 8, 2); },
                   rgb(0x1c1c28, 0.6f));
            break;
        }
        default:  // flower
            outlined(c,
                     [&](float x, float y) {
                         float d = 1e9f;
                         for (int k = 0; k < 5; ++k) {
                             float a = -kPi / 2 + k * 2 * kPi / 5;
                             d = std::min(d, circleDistance(x, y, C + 14 * std::cos(a), C + 14 * std::sin(a), 10));
                         }
                         return d;
                     },
                     rgb(0x9b82ca));
            c.fill([&](float x, float y) { return circleDistance(x, y, C, C, 8); }, rgb(0xffd34d));
            break;
        }
        report.image(c.savePng(dir + "/symbol" + std::to_string(i) + ".png"));
    }
}
}  // namespace

void writeImages(const std::string& dir, Report& report) {
    writeBlobs(dir, report);
    writeMembers(dir, report);
    writeFaces(dir, report);
    writeGreetings(dir, report);
    writeSymbols(dir, report);
}
