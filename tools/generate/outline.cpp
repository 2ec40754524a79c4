/*
 * Turns a character into closed polygons, fills polygons with triangles and shifts their edges
 * sideways. glyphOutline has cairo trace and flatten the character, then centres the contours,
 * flips them to y up and winds them so the filled area lies on the left of each edge.
 * insetContours needs that winding to tell inward from outward. fillContours does not, since it
 * fills by the odd rule through the GLU tessellator, whose callbacks collect the triangles.
 */
#include "tools/generate/outline.h"

#include <GL/glu.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "tools/generate/painting.h"

namespace {
// The shoelace sum, positive when the contour runs counter-clockwise with y up: the square (0,0)
// (1,0) (1,1) (0,1) sums to 2 and gives 1.
float signedArea(const Contour& c) {
    float a = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        const auto& p = c[i];
        const auto& q = c[(i + 1) % c.size()];
        a += p[0] * q[1] - q[0] * p[1];
    }
    return a / 2;
}

// Flips the answer at every edge crossed on the way from p towards +x. Level edges fail the first
// test, so the division never meets a zero.
bool inside(const std::array<float, 2>& p, const Contour& c) {
    bool in = false;
    for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
        if ((c[i][1] > p[1]) != (c[j][1] > p[1]) &&
            p[0] < (c[j][0] - c[i][0]) * (p[1] - c[i][1]) / (c[j][1] - c[i][1]) + c[i][0]) {
            in = !in;
        }
    }
    return in;
}
}  // namespace

std::vector<Contour> glyphOutline(char c, float capHeight, float tolerance) {
    // Drawn at 1000 units to the em, without hinting, so the outline is the
    // typeface's own and the same on every machine with the same font file.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_font_options_t* options = unhintedFontOptions();
    cairo_set_font_options(cr, options);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    const double em = 1000;
    cairo_set_font_size(cr, em);
    // The cap height: the ink height of "H".
    cairo_text_extents_t h, glyph;
    cairo_text_extents(cr, "H", &h);
    const char text[2] = {c, 0};
    cairo_text_extents(cr, text, &glyph);
    // Font units to the caller's units: with an H 700 high and a capHeight of 1.4, unit is 0.002,
    // and a tolerance of 0.001 becomes 0.5 font units for cairo.
    double unit = capHeight / h.height;
    cairo_set_tolerance(cr, tolerance / unit);
    cairo_move_to(cr, 0, 0);
    cairo_text_path(cr, text);
    cairo_path_t* path = cairo_copy_path_flat(cr);
    // Centred across on the glyph's own ink, but in height on the H, so all letters keep a common
    // baseline.
    double cx = glyph.x_bearing + glyph.width / 2, cy = h.y_bearing + h.height / 2;

    std::vector<Contour> contours;
    Contour current;
    auto finish = [&] {
        // A closing point equal to the first adds nothing.
        if (current.size() > 1 && current.front() == current.back()) current.pop_back();
        // Fewer than three points enclose no area; this also drops the lone point of the move that
        // cairo adds after a close.
        if (current.size() >= 3) contours.push_back(current);
        current.clear();
    };
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& d = path->data[i];
        switch (d.header.type) {
        case CAIRO_PATH_MOVE_TO: finish(); [[fallthrough]];
        case CAIRO_PATH_LINE_TO: {
            std::array<float, 2> p{static_cast<float>((path->data[i + 1].point.x - cx) * unit),
                                   static_cast<float>(-(path->data[i + 1].point.y - cy) * unit)};
            if (current.empty() || current.back() != p) current.push_back(p);
            break;
        }
        case CAIRO_PATH_CLOSE_PATH: finish(); break;
        default: break;  // no curves in a flattened path
        }
    }
    finish();
    cairo_path_destroy(path);
    cairo_font_options_destroy(options);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    // A contour inside an odd number of others is a hole.
    for (size_t i = 0; i < contours.size(); ++i) {
        int depth = 0;
        // One point stands for the whole contour, which holds as long as contours do not cross.
        for (size_t j = 0; j < contours.size(); ++j) depth += j != i && inside(contours[i][0], contours[j]);
        bool hole = depth % 2 == 1;
        // Outer contours end up with positive area and holes with negative.
        if ((signedArea(contours[i]) > 0) == hole) std::reverse(contours[i].begin(), contours[i].end());
    }
    return contours;
}

namespace {
struct Tessellation {
    std::vector<std::array<float, 2>> triangles;
    // Each is allocated on its own, so its address stays valid while this list grows.
    std::vector<std::array<GLdouble, 3>*> made;  // points the tessellator made at crossings
};

void GLAPIENTRY onVertex(void* vertex, void* data) {
    const GLdouble* v = static_cast<const GLdouble*>(vertex);
    static_cast<Tessellation*>(data)->triangles.push_back({static_cast<float>(v[0]), static_cast<float>(v[1])});
}
void GLAPIENTRY onBegin(GLenum, void*) {}
void GLAPIENTRY onEnd(void*) {}
// With an edge flag callback, the tessellator gives separate triangles only.
void GLAPIENTRY onEdgeFlag(GLboolean, void*) {}
void GLAPIENTRY onCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data) {
    auto* point = new std::array<GLdouble, 3>{coords[0], coords[1], coords[2]};
    static_cast<Tessellation*>(data)->made.push_back(point);
    *out = point->data();
}
}  // namespace

std::vector<std::array<float, 2>> fillContours(const std::vector<Contour>& contours) {
    Tessellation result;
    std::vector<std::array<GLdouble, 3>> points;
    for (const Contour& c : contours) {
        // All points are stored before the first pointer is handed out, since growing the vector
        // later would move them under the tessellator.
        for (const auto& p : c) points.push_back({p[0], p[1], 0});
    }
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(onBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(onVertex));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(onEnd));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(onEdgeFlag));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(onCombine));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessNormal(tess, 0, 0, 1);  // triangles counter-clockwise seen from +z
    gluTessBeginPolygon(tess, &result);
    size_t k = 0;
    for (const Contour& c : contours) {
        gluTessBeginContour(tess);
        for (size_t i = 0; i < c.size(); ++i, ++k) gluTessVertex(tess, points[k].data(), points[k].data());
        gluTessEndContour(tess);
    }
    // The vertex data must live until this call returns, so the made points are freed only
    // afterwards.
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    for (auto* p : result.made) delete p;
    return result.triangles;
}

// Moves each point along the bisector of its edges' normals: a positive d thins the letter and
// widens its holes. Point count and order are kept.
std::vector<Contour> insetContours(const std::vector<Contour>& contours, float d) {
    std::vector<Contour> result;
    for (const Contour& c : contours) {
        Contour inset;
        size_t n = c.size();
        for (size_t i = 0; i < n; ++i) {
            const auto& prev = c[(i + n - 1) % n];
            const auto& p = c[i];
            const auto& next = c[(i + 1) % n];
            // The left normals of the two edges meeting here (the letter is on the left).
            auto left = [](const std::array<float, 2>& a, const std::array<float, 2>& b) {
                float dx = b[0] - a[0], dy = b[1] - a[1], l = std::hypot(dx, dy);
                return std::array<float, 2>{l > 0 ? -dy / l : 0, l > 0 ? dx / l : 0};
            };
            auto n1 = left(prev, p), n2 = left(p, next);
            float mx = n1[0] + n2[0], my = n1[1] + n2[1], ml = std::hypot(mx, my);
            // The edges double back and their normals cancel, so the first one gives the
            // direction.
            if (ml < 1e-6f) {
                mx = n1[0];
                my = n1[1];
                ml = 1;
            }
            mx /= ml;
            my /= ml;
            // At corner (1,0) of the unit square the normals are (0,1) and (-1,0), cosHalf is
            // about 0.707, and d = 0.1 gives (0.9,0.1): both edges move by exactly d.
            float cosHalf = std::max(0.5f, mx * n1[0] + my * n1[1]);  // mitres up to twice the distance
            inset.push_back({p[0] + mx * d / cosHalf, p[1] + my * d / cosHalf});
        }
        result.push_back(inset);
    }
    return result;
}
