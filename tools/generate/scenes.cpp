// The demo's five scenes, built from lathed, boxed and voxel parts with outward
// (counter-clockwise) faces, in the units the effects draw them at.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "resources/font5x7.h"
#include "tools/generate/generate.h"
#include "tools/scene/scene_writer.h"

namespace {
using V3 = std::array<float, 3>;
const float kPi = 3.14159265f;

V3 add(V3 a, V3 b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 sub(V3 a, V3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 scale(V3 a, float s) { return {a[0] * s, a[1] * s, a[2] * s}; }
V3 cross(V3 a, V3 b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
float dot(V3 a, V3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 normalised(V3 a) { return scale(a, 1.0f / std::sqrt(dot(a, a))); }

// A rigid placement: rotation columns and a translation.
struct Frame {
    V3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, origin{0, 0, 0};
    V3 apply(V3 p) const { return add(origin, add(scale(x, p[0]), add(scale(y, p[1]), scale(z, p[2])))); }
};

// A frame whose y axis points along dir, placed at origin.
Frame along(V3 origin, V3 dir) {
    Frame f;
    f.origin = origin;
    f.y = normalised(dir);
    V3 helper = std::fabs(f.y[1]) < 0.9f ? V3{0, 1, 0} : V3{1, 0, 0};
    f.x = normalised(cross(helper, f.y));
    f.z = cross(f.x, f.y);
    return f;
}

class Builder {
public:
    explicit Builder(const std::string& name) { mesh.name = name; }

    unsigned point(V3 p) {
        mesh.points.push_back(p);
        return static_cast<unsigned>(mesh.points.size() - 1);
    }
    void face(unsigned a, unsigned b, unsigned c, const std::string& material) {
        if (a == b || b == c || a == c) return;
        mesh.faces.push_back({a, b, c, material});
    }
    void quad(unsigned a, unsigned b, unsigned c, unsigned d, const std::string& material) {
        face(a, b, c, material);
        face(a, c, d, material);
    }

    // A surface of revolution about the frame's y axis; profile (radius, height)
    // from bottom to top. A radius of 0 closes the surface with one point.
    void lathe(const Frame& f, const std::vector<std::pair<float, float>>& profile, int segments,
               const std::string& material, float squashX = 1, float squashZ = 1) {
        std::vector<std::vector<unsigned>> rings;
        for (const auto& [r, y] : profile) {
            std::vector<unsigned> ring;
            if (r == 0) {
                ring.assign(static_cast<size_t>(segments), point(f.apply({0, y, 0})));
            } else {
                for (int j = 0; j < segments; ++j) {
                    float a = 2 * kPi * j / segments;
                    ring.push_back(point(f.apply({r * std::cos(a) * squashX, y, -r * std::sin(a) * squashZ})));
                }
            }
            rings.push_back(ring);
        }
        for (size_t i = 0; i + 1 < rings.size(); ++i) {
            for (int j = 0; j < segments; ++j) {
                int k = (j + 1) % segments;
                quad(rings[i][j], rings[i][k], rings[i + 1][k], rings[i + 1][j], material);
            }
        }
    }

    void sphere(const Frame& f, float radius, int rings, int segments, const std::string& material, float sx = 1,
                float sy = 1, float sz = 1) {
        std::vector<std::pair<float, float>> profile;
        for (int i = 0; i <= rings; ++i) {
            float a = -kPi / 2 + kPi * i / rings;
            float r = (i == 0 || i == rings) ? 0.0f : radius * std::cos(a);
            profile.push_back({r, radius * std::sin(a) * sy});
        }
        lathe(f, profile, segments, material, sx, sz);
    }

    // A capped cylinder from a to b.
    void rod(V3 a, V3 b, float radius, int segments, const std::string& material) {
        float length = std::sqrt(dot(sub(b, a), sub(b, a)));
        lathe(along(a, sub(b, a)), {{0, 0}, {radius, 0}, {radius, length}, {0, length}}, segments, material);
    }

    // A box with chamfered edges, half sizes h, chamfer c.
    void chamferBox(const Frame& f, V3 h, float c, const std::string& material) {
        // Each face's inset quad corners; edges and corners join them.
        auto corner = [&](int axis, int sign, int u, int v) {
            V3 p;
            p[axis] = sign * h[axis];
            int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
            p[a1] = u * (h[a1] - c);
            p[a2] = v * (h[a2] - c);
            return p;
        };
        // Index of the point at face (axis, sign) nearest to the box corner (sx, sy, sz).
        unsigned id[3][2][2][2];
        for (int axis = 0; axis < 3; ++axis) {
            for (int s = 0; s < 2; ++s) {
                for (int u = 0; u < 2; ++u) {
                    for (int v = 0; v < 2; ++v) id[axis][s][u][v] = point(f.apply(corner(axis, s ? 1 : -1, u ? 1 : -1, v ? 1 : -1)));
                }
            }
        }
        auto pointAt = [&](int axis, int sx, int sy, int sz) {
            int s[3] = {sx, sy, sz};
            int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
            return id[axis][s[axis]][s[a1]][s[a2]];
        };
        for (int axis = 0; axis < 3; ++axis) {
            for (int s = 0; s < 2; ++s) {
                int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
                auto p = [&](int u, int v) {
                    int c3[3];
                    c3[axis] = s;
                    c3[a1] = u;
                    c3[a2] = v;
                    return pointAt(axis, c3[0], c3[1], c3[2]);
                };
                outwardQuad(p(0, 0), p(1, 0), p(1, 1), p(0, 1), f, material);
            }
        }
        // Edge strips between neighbouring faces, and corner triangles.
        for (int axis = 0; axis < 3; ++axis) {
            int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
            for (int s1 = 0; s1 < 2; ++s1) {
                for (int s2 = 0; s2 < 2; ++s2) {
                    // The edge runs along axis at a1 = s1, a2 = s2.
                    auto at = [&](int face, int along) {
                        int c3[3];
                        c3[axis] = along;
                        c3[a1] = s1;
                        c3[a2] = s2;
                        return pointAt(face, c3[0], c3[1], c3[2]);
                    };
                    outwardQuad(at(a1, 0), at(a1, 1), at(a2, 1), at(a2, 0), f, material);
                }
            }
        }
        for (int sx = 0; sx < 2; ++sx) {
            for (int sy = 0; sy < 2; ++sy) {
                for (int sz = 0; sz < 2; ++sz) {
                    outwardFace(pointAt(0, sx, sy, sz), pointAt(1, sx, sy, sz), pointAt(2, sx, sy, sz), f, material);
                }
            }
        }
    }

    // Unit cubes for the set cells of a pixel glyph, extruded along z, with the
    // faces between neighbouring cells left out.
    void voxels(const Frame& f, const std::vector<std::string>& rows, float cell, float depth, const std::string& material) {
        int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
        auto set = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && rows[y][x] != '.'; };
        float ox = -w * cell / 2, oy = h * cell / 2;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (!set(x, y)) continue;
                float x0 = ox + x * cell, x1 = x0 + cell, y1 = oy - y * cell, y0 = y1 - cell, z0 = -depth / 2, z1 = depth / 2;
                auto P = [&](float a, float b, float c) { return point(f.apply({a, b, c})); };
                quad(P(x0, y0, z1), P(x1, y0, z1), P(x1, y1, z1), P(x0, y1, z1), material);  // front
                quad(P(x1, y0, z0), P(x0, y0, z0), P(x0, y1, z0), P(x1, y1, z0), material);  // back
                if (!set(x - 1, y)) quad(P(x0, y0, z0), P(x0, y0, z1), P(x0, y1, z1), P(x0, y1, z0), material);
                if (!set(x + 1, y)) quad(P(x1, y0, z1), P(x1, y0, z0), P(x1, y1, z0), P(x1, y1, z1), material);
                if (!set(x, y - 1)) quad(P(x0, y1, z1), P(x1, y1, z1), P(x1, y1, z0), P(x0, y1, z0), material);
                if (!set(x, y + 1)) quad(P(x0, y0, z0), P(x1, y0, z0), P(x1, y0, z1), P(x0, y0, z1), material);
            }
        }
    }

    SceneMesh mesh;

private:
    // Orders a convex part's triangle so that it faces away from the frame origin.
    void outwardFace(unsigned a, unsigned b, unsigned c, const Frame& f, const std::string& material) {
        V3 pa = mesh.points[a], pb = mesh.points[b], pc = mesh.points[c];
        V3 n = cross(sub(pb, pa), sub(pc, pa));
        V3 centre = scale(add(pa, add(pb, pc)), 1.0f / 3);
        if (dot(n, sub(centre, f.origin)) < 0) std::swap(b, c);
        face(a, b, c, material);
    }
    void outwardQuad(unsigned a, unsigned b, unsigned c, unsigned d, const Frame& f, const std::string& material) {
        outwardFace(a, b, c, f, material);
        outwardFace(a, c, d, f, material);
    }
};

SceneMaterial material(const std::string& name, unsigned hex, int shading, bool twoSided = false, float specular = 0.2f) {
    SceneMaterial m;
    m.name = name;
    m.diffuse = {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f};
    m.ambient = {m.diffuse[0] * 0.6f, m.diffuse[1] * 0.6f, m.diffuse[2] * 0.6f};
    m.specular = {specular, specular, specular};
    m.shading = shading;
    m.twoSided = twoSided;
    return m;
}

Scene cubes() {
    Scene s;
    s.materials = {material("white", 0xf4f1ea, 3), material("green", 0x6fcf5a, 3)};
    for (const char* name : {"whitecube", "greencube"}) {
        Builder b(name);
        b.chamferBox(Frame(), {0.5f, 0.5f, 0.5f}, 0.08f, name[0] == 'w' ? "white" : "green");
        s.meshes.push_back(b.mesh);
    }
    return s;
}

Scene pommes() {
    Scene s;
    s.materials = {material("pommesbas", 0x9a5a1e, 3)};
    for (int i = 0; i < 4; ++i) s.materials.push_back(material("pommes" + std::to_string(i), 0x9a5a1e, 3));
    Builder b("pommes");
    // The paper cone, open at the top, its rim rolled.
    b.lathe(Frame{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, -2, 0}},
            {{0, -9}, {1.6f, -8.6f}, {5.2f, 1.4f}, {5.8f, 1.8f}, {5.6f, 2.2f}, {0, 1.0f}}, 28, "pommesbas");
    // The fries: chamfered sticks rising from the cone in a fan, each flash group
    // spread around it.
    const int count = 26;
    for (int i = 0; i < count; ++i) {
        float a = i * 2.39996f;  // golden angle: an even spread
        float r = 3.6f * std::sqrt((i + 0.5f) / count);
        float x = r * std::cos(a), z = r * std::sin(a);
        float length = 9.0f + 3.0f * std::fabs(std::sin(i * 1.7f));
        V3 dir = normalised({x * 0.22f + 0.15f * std::sin(i * 2.3f), 1, z * 0.22f + 0.15f * std::cos(i * 3.1f)});
        Frame f = along({x, -1.5f + length * 0.5f * dir[1], z}, dir);
        f.origin = add({x, -2.5f, z}, scale(dir, length * 0.5f));
        b.chamferBox(f, {0.42f, length * 0.5f, 0.42f}, 0.1f, "pommes" + std::to_string(i % 4));
    }
    s.meshes.push_back(b.mesh);
    return s;
}

// Seven figures about five units tall, feet at y = -2.3, each its own shape.
Scene members() {
    Scene s;
    s.materials = {material("member", 0xe8e4dc, 2, false, 0.35f)};
    for (int i = 0; i < 7; ++i) {
        Builder b("member" + std::to_string(i));
        const std::string m = "member";
        float bodyTop = 0.7f + 0.1f * (i % 3);
        // Body: a lathed robe, wider or narrower per figure.
        float hip = 0.9f + 0.15f * ((i * 3) % 4);
        b.lathe(Frame{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, -2.3f, 0}},
                {{0, 0}, {hip, 0}, {hip * 0.95f, 0.6f}, {0.7f, 2.2f}, {0.75f, bodyTop + 2.3f}, {0.35f, bodyTop + 2.55f}, {0, bodyTop + 2.6f}},
                20, m);
        float headY = bodyTop + 0.95f;
        b.sphere(Frame{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, headY, 0}}, 0.7f, 10, 16, m);
        // Arms: one raised in a wave on some figures.
        for (int side : {-1, 1}) {
            V3 shoulder{side * 0.7f, bodyTop - 0.1f, 0};
            bool wave = (i + (side > 0)) % 3 == 0;
            V3 hand = wave ? V3{side * 1.4f, bodyTop + 1.1f, 0.2f} : V3{side * 1.0f, bodyTop - 1.6f, 0.25f};
            b.rod(shoulder, hand, 0.18f, 8, m);
            b.sphere(Frame{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, hand}, 0.24f, 6, 8, m);
        }
        // What tells them apart.
        Frame top{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, headY + 0.55f, 0}};
        switch (i) {
        case 0:  // a top hat
            b.lathe(top, {{0, 0}, {0.95f, 0}, {0.95f, 0.08f}, {0.5f, 0.1f}, {0.5f, 0.85f}, {0, 0.85f}}, 16, m);
            break;
        case 1:  // a ponytail
            b.sphere(Frame{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, headY + 0.1f, -0.8f}}, 0.35f, 6, 10, m, 1, 1.8f, 1);
            break;
        case 2:  // an antenna
            b.rod({0, headY + 0.6f, 0}, {0.2f, headY + 1.5f, 0}, 0.06f, 6, m);
            b.sphere(Frame{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.2f, headY + 1.6f, 0}}, 0.18f, 6, 8, m);
            break;
        case 3:  // big round hair
            b.sphere(Frame{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, headY + 0.3f, -0.1f}}, 0.85f, 8, 14, m, 1.1f, 0.9f, 1);
            break;
        case 4:  // a cap with a peak
            b.lathe(top, {{0, -0.2f}, {0.68f, -0.2f}, {0.6f, 0.15f}, {0, 0.3f}}, 16, m);
            b.lathe(Frame{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, headY + 0.35f, 0.55f}}, {{0, 0}, {0.45f, 0}, {0.45f, 0.06f}, {0, 0.06f}}, 12, m, 1, 0.8f);
            break;
        case 5:  // two buns
            for (int side : {-1, 1}) {
                b.sphere(Frame{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {side * 0.55f, headY + 0.55f, 0}}, 0.3f, 6, 10, m);
            }
            break;
        default:  // a tall quiff
            b.sphere(Frame{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, headY + 0.75f, 0.15f}}, 0.4f, 8, 10, m, 0.8f, 1.6f, 1.2f);
            break;
        }
        s.meshes.push_back(b.mesh);
    }
    return s;
}

// An olive with its pimento on a cocktail stick, eight units long, centred.
Scene olives() {
    Scene s;
    s.materials = {material("olive", 0x5f7a2a, 2, false, 0.5f), material("pimento", 0xd2342a, 2),
                   material("stick", 0xe0c08a, 3)};
    Builder b("olive");
    Frame lying = along({-1.2f, 0, 0}, {1, 0, 0});
    b.sphere(lying, 1.6f, 14, 20, "olive", 1.0f, 1.35f, 1.0f);
    b.sphere(along({-1.2f + 2.1f, 0, 0}, {1, 0, 0}), 0.55f, 8, 12, "pimento", 1, 0.5f, 1);
    b.rod({-4.0f, 0, 0}, {4.0f, 0, 0}, 0.14f, 10, "stick");
    b.lathe(along({3.6f, 0, 0}, {1, 0, 0}), {{0.14f, 0}, {0.02f, 0.4f}, {0, 0.45f}}, 10, "stick");
    s.meshes.push_back(b.mesh);
    return s;
}

// Nine voxel letters, three units tall: PARTY above TIME.
Scene font() {
    Scene s;
    s.materials = {material("font", 0xfff2e0, 3, false, 0.4f)};
    const std::string word = "PARTYTIME";
    for (size_t i = 0; i < word.size(); ++i) {
        const Glyph5x7* g = findGlyph(word[i]);
        std::vector<std::string> rows;
        for (int r = 0; r < 7; ++r) {
            std::string row;
            for (int c = 0; c < 5; ++c) row += (g->rows[r] & (0x10 >> c)) ? '#' : '.';
            rows.push_back(row);
        }
        Builder b("font" + std::to_string(i));
        b.voxels(Frame(), rows, 3.0f / 7, 0.7f, "font");
        s.meshes.push_back(b.mesh);
    }
    return s;
}
}  // namespace

void writeScenes(const std::string& dir, Report& report) {
    report.scene(writeScene(dir + "/cubes.3ds", cubes()));
    report.scene(writeScene(dir + "/pommes.3ds", pommes()));
    report.scene(writeScene(dir + "/members.3ds", members()));
    report.scene(writeScene(dir + "/olives.3ds", olives()));
    report.scene(writeScene(dir + "/font.3ds", font()));
}
