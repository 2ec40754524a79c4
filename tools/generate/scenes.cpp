// The demo's five scenes, built from lathed, boxed and extruded parts with
// outward (counter-clockwise) faces, in the units the effects draw them at.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "tools/generate/outline.h"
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

// The unturned frame placed at p.
Frame at(V3 p) { return Frame{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, p}; }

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

    // A lathe whose segments alternate between two materials, stripes segments
    // wide (a paper cone's print).
    void stripedLathe(const Frame& f, const std::vector<std::pair<float, float>>& profile, int segments, int stripes,
                      const std::string& a, const std::string& b) {
        size_t first = mesh.faces.size();
        lathe(f, profile, segments, a);
        // lathe makes two triangles per segment, ring by ring.
        for (size_t i = first; i < mesh.faces.size(); ++i) {
            size_t segment = ((i - first) / 2) % static_cast<size_t>(segments);
            if ((segment / static_cast<size_t>(stripes)) % 2) mesh.faces[i].material = b;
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

    // A box with chamfered edges, half sizes h, chamfer c. The bevels (edges and
    // corners) may take their own material, and so may the two faces across the
    // y axis (the cut ends of a stick); empty: the box's own.
    void chamferBox(const Frame& f, V3 h, float c, const std::string& material, const std::string& bevel = "",
                    const std::string& ends = "") {
        const std::string& bevelMaterial = bevel.empty() ? material : bevel;
        const std::string& endMaterial = ends.empty() ? material : ends;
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
                outwardQuad(p(0, 0), p(1, 0), p(1, 1), p(0, 1), f, axis == 1 ? endMaterial : material);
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
                    outwardQuad(at(a1, 0), at(a1, 1), at(a2, 1), at(a2, 0), f, bevelMaterial);
                }
            }
        }
        for (int sx = 0; sx < 2; ++sx) {
            for (int sy = 0; sy < 2; ++sy) {
                for (int sz = 0; sz < 2; ++sz) {
                    outwardFace(pointAt(0, sx, sy, sz), pointAt(1, sx, sy, sz), pointAt(2, sx, sy, sz), f, bevelMaterial);
                }
            }
        }
    }

    // A flat outline (see outline.h) made solid along z, depth deep, centred on
    // z = 0, with a bevel of the given size around the front and the back. The
    // faces take face, the walls and bevels side. Walls are smooth along curves
    // and sharp where the outline turns by more than 35 degrees; caps and bevels
    // meet the walls at sharp edges.
    void extrude(const std::vector<Contour>& outline, float depth, float bevel, const std::string& face,
                 const std::string& side) {
        float h = depth / 2, wall = h - bevel;
        std::vector<Contour> inset = insetContours(outline, bevel);
        // The caps: the inset outline at the front and the back.
        std::vector<std::array<float, 2>> fill = fillContours(inset);
        for (float z : {h, -h}) {
            for (size_t i = 0; i + 2 < fill.size(); i += 3) {
                unsigned a = point({fill[i][0], fill[i][1], z}), b = point({fill[i + 1][0], fill[i + 1][1], z});
                unsigned c = point({fill[i + 2][0], fill[i + 2][1], z});
                if (z > 0) this->face(a, b, c, face);
                else this->face(a, c, b, face);
            }
        }
        // Rings of points along each contour, a strip between each pair: the bevel
        // at the back, the wall, the bevel at the front.
        for (size_t k = 0; k < outline.size(); ++k) {
            const Contour& o = outline[k];
            const Contour& in = inset[k];
            size_t n = o.size();
            struct Ring {
                const Contour* c;
                float z;
            };
            const Ring rings[] = {{&in, -h}, {&o, -wall}, {&o, wall}, {&in, h}};
            for (int r = 0; r < 3; ++r) {
                // Corner points are doubled where the outline turns sharply, so the
                // faces on either side keep their own normals.
                auto sharp = [&](size_t i) {
                    const auto &a = o[(i + n - 1) % n], &p = o[i], &b = o[(i + 1) % n];
                    float ux = p[0] - a[0], uy = p[1] - a[1], vx = b[0] - p[0], vy = b[1] - p[1];
                    float cosine = (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy) + 1e-12f);
                    return cosine < 0.82f;
                };
                std::vector<unsigned> lowStart(n), lowEnd(n), highStart(n), highEnd(n);
                for (size_t i = 0; i < n; ++i) {
                    const Ring &lo = rings[r], &hi = rings[r + 1];
                    const auto &pl = (*lo.c)[i], &ph = (*hi.c)[i];
                    lowStart[i] = point({pl[0], pl[1], lo.z});
                    highStart[i] = point({ph[0], ph[1], hi.z});
                    lowEnd[i] = sharp(i) ? point({pl[0], pl[1], lo.z}) : lowStart[i];
                    highEnd[i] = sharp(i) ? point({ph[0], ph[1], hi.z}) : highStart[i];
                }
                // The letter is on the left of each contour: its walls face right.
                for (size_t i = 0; i < n; ++i) {
                    size_t j = (i + 1) % n;
                    quad(lowStart[i], lowEnd[j], highEnd[j], highStart[i], side);
                }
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

// The organ's cubes: porcelain white with bevels that catch the light, and the
// same cube in green for the row mirrored below the floor, its bevels darker,
// like a tinted reflection.
Scene cubes() {
    Scene s;
    SceneMaterial whiteEdge = material("whiteedge", 0xffffff, 3);
    whiteEdge.ambient = {1.0f, 1.0f, 0.97f};
    s.materials = {material("white", 0xf4f1ea, 3), whiteEdge, material("green", 0x6fcf5a, 3),
                   material("greenedge", 0x3f8f3a, 3)};
    for (const char* name : {"whitecube", "greencube"}) {
        Builder b(name);
        bool white = name[0] == 'w';
        b.chamferBox(Frame(), {0.5f, 0.5f, 0.5f}, 0.1f, white ? "white" : "green", white ? "whiteedge" : "greenedge");
        s.meshes.push_back(b.mesh);
    }
    return s;
}

// Golden fries with darker cut ends standing in a red-and-white paper cone. The
// fries take the four flash materials in turn; "pommesbas" is the gold they
// fade back to.
Scene pommes() {
    Scene s;
    const unsigned gold = 0xf0b43c;
    s.materials = {material("pommesbas", gold, 3), material("pommesend", 0xb0701c, 3),
                   material("conered", 0xd8322c, 2, true), material("conewhite", 0xf6f2ea, 2, true)};
    for (int i = 0; i < 4; ++i) s.materials.push_back(material("pommes" + std::to_string(i), gold, 3));
    Builder b("pommes");
    // The paper cone, open at the top, its rim rolled.
    b.stripedLathe(at({0, -2, 0}),
                   {{0, -9}, {1.6f, -8.6f}, {5.2f, 1.4f}, {5.8f, 1.8f}, {5.6f, 2.2f}, {0, 1.0f}}, 32, 2, "conered",
                   "conewhite");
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
        std::string flash = "pommes" + std::to_string(i % 4);
        b.chamferBox(f, {0.42f, length * 0.5f, 0.42f}, 0.1f, flash, flash, "pommesend");
    }
    s.meshes.push_back(b.mesh);
    return s;
}

// The crew: seven people about five units tall, feet at y = -2.3, facing +z.
// Each is the same build (shoes, legs, a lathed torso, arms, a neck and a head
// with eyes) in their own colours, and what makes them themselves.
struct Look {
    std::string skin, outfit, legs, hair;
    bool dress = false;  // a skirt to the knees instead of trousers
    float build = 1;     // shoulder and hip width
};

const float kHeadY = 1.55f, kHeadR = 0.6f;


void figure(Builder& b, const Look& look, bool waveLeft, bool waveRight) {
    float w = look.build;
    // Shoes and legs (hidden under a skirt down to the knees).
    for (int side : {-1, 1}) {
        float x = side * 0.32f * w;
        b.sphere(at({x, -2.16f, 0.12f}), 0.24f, 6, 10, "shoes", 1.0f, 0.6f, 1.6f);
        b.rod({x, -2.1f, 0}, {x, -0.6f, 0}, 0.2f, 10, look.legs);
    }
    // The torso, from the hips to the shoulders; a dress flares to the knees.
    std::vector<std::pair<float, float>> torso =
        look.dress ? std::vector<std::pair<float, float>>{{0, -1.45f}, {1.0f * w, -1.45f}, {0.62f * w, -0.4f},
                                                         {0.5f * w, 0.2f}, {0.62f * w, 0.75f}, {0.3f, 1.0f}, {0, 1.02f}}
                   : std::vector<std::pair<float, float>>{{0, -0.75f}, {0.58f * w, -0.75f}, {0.6f * w, -0.2f},
                                                         {0.55f * w, 0.3f}, {0.66f * w, 0.75f}, {0.3f, 1.0f}, {0, 1.02f}};
    b.lathe(at({0, 0, 0}), torso, 18, look.outfit, 1.0f, 0.72f);
    b.rod({0, 0.9f, 0}, {0, 1.15f, 0}, 0.2f, 10, look.skin);
    // Arms in sleeves, hands bare; a raised arm waves.
    for (int side : {-1, 1}) {
        bool wave = side < 0 ? waveLeft : waveRight;
        V3 shoulder{side * 0.62f * w, 0.72f, 0};
        V3 elbow = wave ? V3{side * 1.05f * w, 1.2f, 0.15f} : V3{side * 0.82f * w, 0.0f, 0.05f};
        V3 hand = wave ? V3{side * 1.15f * w, 2.0f, 0.25f} : V3{side * 0.86f * w, -0.7f, 0.2f};
        b.rod(shoulder, elbow, 0.17f, 8, look.outfit);
        b.sphere(at(elbow), 0.17f, 5, 8, look.outfit);
        b.rod(elbow, hand, 0.15f, 8, look.outfit);
        b.sphere(at(hand), 0.2f, 6, 8, look.skin);
    }
    // The head, with dark eyes and a nose.
    b.sphere(at({0, kHeadY, 0}), kHeadR, 10, 16, look.skin);
    for (int side : {-1, 1}) b.sphere(at({side * 0.2f, kHeadY + 0.08f, 0.53f}), 0.08f, 4, 6, "eyes");
    b.sphere(at({0, kHeadY - 0.08f, 0.6f}), 0.09f, 4, 6, look.skin);
}

// Hair that covers the top and back of the head.
void hairCap(Builder& b, const std::string& hair, float fullness = 1.0f) {
    b.sphere(at({0, kHeadY + 0.1f, -0.08f}), kHeadR * 1.08f * fullness, 8, 14, hair, 1.0f, 0.9f, 1.0f);
}

// Two round rims, a bridge and the arms back to the ears.
void glasses(Builder& b) {
    for (int side : {-1, 1}) {
        b.lathe(along({side * 0.22f, kHeadY + 0.08f, 0.54f}, {0, 0, 1}),
                {{0.14f, 0}, {0.19f, 0}, {0.19f, 0.06f}, {0.14f, 0.06f}, {0.14f, 0}}, 14, "glasses");
    }
    b.rod({-0.08f, kHeadY + 0.1f, 0.58f}, {0.08f, kHeadY + 0.1f, 0.58f}, 0.03f, 5, "glasses");
    for (int side : {-1, 1}) {
        b.rod({side * 0.4f, kHeadY + 0.1f, 0.52f}, {side * 0.6f, kHeadY + 0.1f, -0.1f}, 0.03f, 5, "glasses");
    }
}

// Code: a teal hoodie, short dark hair, glasses.
void coder(Builder& b) {
    figure(b, {"skin1", "teal", "denim", "hairdark"}, false, false);
    hairCap(b, "hairdark");
    glasses(b);
    b.lathe(at({0, 0.95f, -0.15f}), {{0.3f, 0}, {0.55f, 0.05f}, {0.45f, 0.3f}, {0.3f, 0.3f}}, 14, "teal");  // the hood
}

// Music: a red shirt, spiky hair, headphones.
void musician(Builder& b) {
    figure(b, {"skin2", "red", "charcoal", "hairblack"}, true, false);
    for (int k = 0; k < 7; ++k) {
        float a = -1.2f + k * 0.4f;
        V3 root{0.45f * std::sin(a), kHeadY + 0.35f, -0.1f + 0.2f * std::cos(a)};
        V3 tip{0.8f * std::sin(a), kHeadY + 0.95f, -0.2f + 0.3f * std::cos(a)};
        b.lathe(along(root, sub(tip, root)), {{0.2f, 0}, {0.0f, std::sqrt(dot(sub(tip, root), sub(tip, root)))}}, 6, "hairblack");
    }
    hairCap(b, "hairblack", 0.98f);
    for (int side : {-1, 1}) b.sphere(at({side * 0.62f, kHeadY, 0}), 0.22f, 6, 10, "shoes", 0.6f, 1, 1);
    b.lathe(at({0, kHeadY, 0}), {{0.66f, 0.55f}, {0.7f, 0.58f}, {0.0f, 0.72f}}, 16, "shoes", 1, 0.25f);
}

// Graphics: a yellow shirt, ginger hair under a beret.
void artist(Builder& b) {
    figure(b, {"skin0", "yellow", "denim", "hairginger"}, false, true);
    hairCap(b, "hairginger", 1.02f);
    b.lathe(at({0.12f, kHeadY + 0.55f, 0}), {{0, -0.05f}, {0.62f, -0.05f}, {0.7f, 0.08f}, {0.3f, 0.25f}, {0, 0.27f}}, 16, "red");
}

// Models: a purple dress, a round dark bob with a fringe.
void modeller(Builder& b) {
    figure(b, {"skin3", "purple", "skin3", "hairblack", true, 0.95f}, false, false);
    b.sphere(at({0, kHeadY + 0.02f, -0.2f}), 0.74f, 10, 16, "hairblack", 1.08f, 0.95f, 0.95f);
    b.sphere(at({0, kHeadY + 0.42f, 0.22f}), 0.42f, 6, 12, "hairblack", 1.3f, 0.5f, 0.8f);
}

// Direction: a black suit with a white collar, a top hat.
void director(Builder& b) {
    figure(b, {"skin1", "black", "black", "hairgrey", false, 1.1f}, true, true);
    b.lathe(at({0, 0.55f, 0.16f}), {{0, 0}, {0.2f, 0.05f}, {0.12f, 0.4f}, {0, 0.42f}}, 8, "member", 1.0f, 0.4f);
    hairCap(b, "hairgrey", 0.95f);
    b.lathe(at({0, kHeadY + 0.45f, 0}), {{0, 0}, {0.95f, 0}, {0.95f, 0.08f}, {0.5f, 0.1f}, {0.52f, 0.95f}, {0, 0.95f}}, 18, "black");
    b.lathe(at({0, kHeadY + 0.6f, 0}), {{0.525f, 0}, {0.525f, 0.18f}}, 18, "red");
}

// Sound: a blue shirt, two buns of hair.
void soundDesigner(Builder& b) {
    figure(b, {"skin0", "blue", "charcoal", "hairbrown", true, 0.9f}, false, true);
    hairCap(b, "hairbrown");
    for (int side : {-1, 1}) b.sphere(at({side * 0.5f, kHeadY + 0.55f, -0.05f}), 0.3f, 6, 10, "hairbrown");
}

// Testing: a white lab coat, a tall ginger quiff.
void tester(Builder& b) {
    figure(b, {"skin2", "member", "denim", "hairginger"}, false, false);
    hairCap(b, "hairginger", 0.98f);
    b.sphere(at({0, kHeadY + 0.7f, 0.15f}), 0.4f, 8, 10, "hairginger", 0.8f, 1.5f, 1.2f);
    for (int side : {-1, 1}) b.rod({side * 0.2f, 0.9f, 0.42f}, {side * 0.45f, -0.7f, 0.5f}, 0.05f, 5, "charcoal");  // the coat's edges
}

Scene members() {
    Scene s;
    // "member" is the crew's shared white (the credits make it smooth); the rest
    // are their skins, clothes and hair.
    const std::pair<const char*, unsigned> colours[] = {
        {"member", 0xf2efe8},   {"skin0", 0xf3c9a4},     {"skin1", 0xe0a57a},   {"skin2", 0xb07650},
        {"skin3", 0x6e4630},    {"red", 0xd63a3a},       {"blue", 0x3a6fd6},    {"yellow", 0xf2c230},
        {"purple", 0x8a4fc9},   {"teal", 0x21a99a},      {"black", 0x26262c},   {"denim", 0x3d5a80},
        {"charcoal", 0x4a4a52}, {"shoes", 0x2a2226},     {"eyes", 0x15151a},    {"glasses", 0x18181c},
        {"hairdark", 0x3b2a20}, {"hairblack", 0x1d1b1c}, {"hairginger", 0xc4622d}, {"hairbrown", 0x6b4226},
        {"hairgrey", 0x9a9a9e},
    };
    for (const auto& [name, hex] : colours) s.materials.push_back(material(name, hex, 2, false, 0.3f));
    void (*const crew[7])(Builder&) = {coder, musician, artist, modeller, director, soundDesigner, tester};
    for (int i = 0; i < 7; ++i) {
        Builder b("member" + std::to_string(i));
        crew[i](b);
        s.meshes.push_back(b.mesh);
    }
    return s;
}

// A large green olive stuffed with a red pimento on a wooden cocktail pick,
// eight units long, centred.
Scene olives() {
    Scene s;
    s.materials = {material("olive", 0x4f7a1f, 2, false, 0.5f), material("pimento", 0xd2342a, 2),
                   material("stick", 0xd9b27a, 2), material("stickend", 0xa8743a, 2)};
    Builder b("olive");
    const float r = 2.2f, stretch = 1.3f, centre = 0.0f;
    b.sphere(along({centre, 0, 0}, {1, 0, 0}), r, 16, 24, "olive", 1.0f, stretch, 1.0f);
    // The pimento fills the hole at the front end, bulging a little out of it.
    b.sphere(along({centre + r * stretch - 0.25f, 0, 0}, {1, 0, 0}), 0.75f, 8, 14, "pimento", 1, 0.55f, 1);
    // The pick through its length: a round shaft, a point, and a turned knob.
    b.rod({-3.5f, 0, 0}, {3.4f, 0, 0}, 0.13f, 10, "stick");
    b.lathe(along({3.4f, 0, 0}, {1, 0, 0}), {{0.13f, 0}, {0.02f, 0.55f}, {0, 0.6f}}, 10, "stick");
    b.lathe(along({-3.5f, 0, 0}, {-1, 0, 0}), {{0, 0}, {0.13f, 0}, {0.26f, 0.1f}, {0.3f, 0.25f}, {0.22f, 0.45f}, {0, 0.55f}},
            12, "stickend");
    s.meshes.push_back(b.mesh);
    return s;
}

// Nine letters, three units tall: PARTY above TIME, in DejaVu Sans Bold, cream
// faces on warm darker sides with bevelled edges.
Scene font() {
    Scene s;
    s.materials = {material("font", 0xfff2d8, 2, false, 0.4f), material("fontside", 0xc8893a, 2, false, 0.4f)};
    const std::string word = "PARTYTIME";
    for (size_t i = 0; i < word.size(); ++i) {
        Builder b("font" + std::to_string(i));
        b.extrude(glyphOutline(word[i], 3.0f, 0.03f), 0.8f, 0.12f, "font", "fontside");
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
