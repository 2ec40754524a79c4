// The demo's 45 images, drawn with cairo and set in DejaVu Sans with pango:
// glass beads, the crew's captions, cartoon faces, greeting signs and icons.
// Each is laid out in small units of its own (a bead on 64 x 64, a caption on
// 128 x 64) and drawn with as many pixels as the demo's layout shows it on the
// largest screen it is made for.
#include <cmath>
#include <string>
#include <vector>

#include "demo/layout.h"
#include "tools/generate/generate.h"
#include "tools/generate/painting.h"

namespace {
// Draws five sets of numbered PNG images and counts in the caller's Report which were saved and
// which failed. Each writer goes through its colours, words or styles, takes a fresh painting from
// paintingFor, hands it to a drawing function and saves it. Drawing works through cairo's current
// path: shape code lays the path, fillVertical colours it but keeps it, and outline strokes and
// clears it, so these run in that order. Layers are painted back to front, later ones covering
// earlier ones. Coordinates are layout units with y growing downward, whatever pixel size the quad
// leads to.
const double kPi = 3.14159265358979;
const unsigned kInk = 0x1f1a24;  // outlines and dark strokes, everywhere

// At most 2048 pixels a side: a texture any OpenGL driver still in use takes
// (the display would shrink a larger image to the driver's limit).
const int kLargestSide = 2048;

// One side of an image drawn over `covered` screen pixels: the power of two at
// or above them, so the image is never magnified (the display uploads powers of
// two and would resample any other size, down to the nearer one).
int sideFor(double covered) {
    // 300 covered pixels give 512, exactly 256 stays 256, and anything above 2048 stops at 2048.
    // Zero or less gives 1, so a side is at least one pixel.
    int side = 1;
    while (side < covered && side < kLargestSide) side *= 2;
    return side;
}

// A painting laid out on width x height units for an image the demo draws on
// the quad: as many pixels each way as the quad covers on the largest screen.
Painting paintingFor(int width, int height, const DemoQuadSize& quad) {
    // The sides are rounded up separately, so a quad covering 300 x 130 pixels gets 512 x 256. The
    // pixel shape may therefore differ from the unit shape, and drawing code should think in units
    // only.
    return Painting(width, height, sideFor(quad.pixelsAcross(kLargestScreenWidth)),
                    sideFor(quad.pixelsUp(kLargestScreenHeight)));
}

// Fills the current path with a linear gradient from top (light) to bottom.
void fillVertical(cairo_t* cr, double top, double bottom, unsigned light, unsigned dark) {
    // The path is kept so that outline can stroke the same shape next; a caller that doesn't
    // stroke it has to drop it with cairo_new_path. Beyond top and bottom the end colours simply
    // continue, so the range need not match the shape exactly.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    addStop(g, 0, light);
    addStop(g, 1, dark);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // cairo_set_source took its own reference, so the pattern can be released here although it is
    // still the context's source.
    cairo_pattern_destroy(g);
}

// Strokes the current path in the outline ink and clears it.
void outline(cairo_t* cr, double width) {
    // The line is centred on the path, so half its width covers the edge of the fill. The round
    // cap and join stay set afterwards, and later strokes that set only a width inherit them.
    setColour(cr, kInk);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// An ellipse centred at (x, y) with radii rx and ry, turned by angle, as a new
// sub-path of the current path.
void ellipse(cairo_t* cr, double x, double y, double rx, double ry, double angle = 0) {
    // The path is not part of what save and restore cover, so the ellipse stays while the
    // stretched matrix goes; a later outline then has an even width. Both radii must be non-zero,
    // as cairo refuses a scale of zero.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    // Without a new sub-path cairo would draw a straight line from the current point to the start
    // of the arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

// A soft white gloss: an ellipse fading out from its middle.
void gloss(cairo_t* cr, double x, double y, double rx, double ry, double angle, double alpha) {
    // Expects an empty path, since a leftover one would be filled along with the ellipse. The
    // gradient is defined on the unit circle and stretched with it, so it reaches zero exactly at
    // the ellipse's edge. The caller gets its source and matrix back.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    addStop(g, 0, 0xffffff, alpha);
    addStop(g, 1, 0xffffff, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// ---- Blobs: glass beads, light from the upper left, light through the glass
// glowing at the lower right, a sharp highlight; the lead bead has a glint.

void glassBead(Painting& p, unsigned colour, bool lead) {
    cairo_t* cr = p.cr();
    const double c = 32, r = 29;
    // The inner circle sits at (23, 22), up and left of the bead's centre (32, 32), which pushes
    // the dark stops towards the lower right. It must stay inside the outer circle for the shading
    // to cover the whole disc.
    cairo_pattern_t* body = cairo_pattern_create_radial(c - 9, c - 10, 2, c, c, r);
    addStop(body, 0, shade(colour, 0.55));
    addStop(body, 0.45, colour);
    addStop(body, 0.85, shade(colour, -0.35));
    addStop(body, 1, shade(colour, -0.55));
    cairo_set_source(cr, body);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    cairo_pattern_t* glow = cairo_pattern_create_radial(c + 9, c + 11, 0, c + 9, c + 11, 17);
    addStop(glow, 0, shade(colour, 0.5), 0.7);
    addStop(glow, 1, shade(colour, 0.5), 0);
    cairo_set_source(cr, glow);
    // The glow is centred 14.2 units from the middle and 17 wide, so it would reach 31.2, past the
    // bead's radius of 29. Filling the bead's own disc cuts it off at the edge.
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    setColour(cr, shade(colour, -0.65), 0.6);
    cairo_set_line_width(cr, 1.5);
    // The 1.5 wide line runs 0.75 inside the edge, so its outer side lands exactly on radius 29.
    cairo_arc(cr, c, c, r - 0.75, 0, 2 * kPi);
    cairo_stroke(cr);
    // The tilt of -0.7 radians sets the long axis at right angles to the line from the bead's
    // centre to the highlight, so the gloss follows the curve of the rim.
    gloss(cr, c - 10, c - 12, 11, 6, -0.7, 0.95);
    gloss(cr, c + 12, c + 14, 4, 2.5, -0.7, 0.45);
    if (lead) {
        // A four-pointed glint, its arms curved in.
        cairo_save(cr);
        cairo_translate(cr, c - 10, c - 12);
        cairo_move_to(cr, 0, -22);
        // Each turn draws one curve from the arm at angle a to the arm at b, a quarter turn on.
        // The control points lie only 2 units from the middle, which pulls the sides in. Ends for
        // k = 0 to 3 are right, bottom, left, top: the sideways arms are 22 * 0.7 = 15.4 long, the
        // upright ones 22, and the last ends where the path began.
        for (int k = 0; k < 4; ++k) {
            double a = -kPi / 2 + k * kPi / 2, b = a + kPi / 2;
            cairo_curve_to(cr, 2 * std::cos(a + 0.8), 2 * std::sin(a + 0.8), 2 * std::cos(b - 0.8),
                           2 * std::sin(b - 0.8), 22 * std::cos(b) * (k % 2 ? 1 : 0.7), 22 * std::sin(b) * (k % 2 ? 1 : 0.7));
        }
        cairo_close_path(cr);
        setColour(cr, 0xfffbe6, 0.9);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void writeBlobs(const std::string& dir, Report& report) {
    // Cyan through violet to magenta, then the golden lead.
    const unsigned colours[12] = {0x2ec4c4, 0x2fa8d8, 0x3a86e0, 0x4a6ae6, 0x5e54e0, 0x7a4ade,
                                  0x9446d8, 0xad42cc, 0xc63fbe, 0xd93fa8, 0xe64492, 0xef4f7c};
    for (int i = 0; i < 12; ++i) {
        Painting p = paintingFor(64, 64, kBlobQuad);
        glassBead(p, colours[i], false);
        report.image(p.savePng(dir + "/blob" + std::to_string(i) + ".png"));
    }
    // The lead bead takes number 12, straight after the loop's 0 to 11.
    Painting lead = paintingFor(64, 64, kBlobQuad);
    glassBead(lead, 0xf5c542, true);
    report.image(lead.savePng(dir + "/blob12.png"));
}

// ---- Captions: the role in bold white on a dark rounded plate, a stripe in
// the member's colour, what the role works in underneath.

void caption(Painting& p, const std::string& role, const std::string& medium, unsigned accent) {
    cairo_t* cr = p.cr();
    roundedRectangle(cr, 3, 6, 122, 52, 11);
    fillVertical(cr, 6, 58, 0x2c2838, 0x15121c);
    // fillVertical kept the plate's path; it is dropped here because the stroke below is meant for
    // the rim alone.
    cairo_new_path(cr);
    // Set in by half a unit, so the 1 wide line covers 3 to 4 and stays on the plate.
    roundedRectangle(cr, 3.5, 6.5, 121, 51, 10.5);
    setColour(cr, 0xffffff, 0.25);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    TextStyle big{22, true, false};
    double width = textWidth(role, big);
    // Only shrinks, taking width to grow in step with size: a role 135 wide at size 22 is set at
    // 22 * 108 / 135 = 17.6. An empty role has no width to divide by, but it doesn't pass the test
    // either.
    if (width > 108) big.size *= 108 / width;
    textPath(cr, role, 64, 24, big);
    setColour(cr, 0xffffff);
    cairo_fill(cr);
    // Spans 40 to 88, centred on 64; a radius of half the height gives it round ends.
    roundedRectangle(cr, 40, 36.5, 48, 3, 1.5);
    setColour(cr, accent);
    cairo_fill(cr);
    textPath(cr, medium, 64, 48, TextStyle{10.5, false, false});
    setColour(cr, shade(accent, 0.55));
    cairo_fill(cr);
}

void writeMembers(const std::string& dir, Report& report) {
    struct Role {
        const char* name;
        const char* medium;
        unsigned accent;  // the colour the member wears
    };
    // The position in this table is the number in the file name, so reordering rows changes what
    // each member file shows.
    const Role roles[7] = {{"CODE", "in C++", 0x21a99a},         {"MUSIC", "in XM", 0xd63a3a},
                           {"GRAPHICS", "in pixels", 0xf2c230},  {"MODELS", "in vertices", 0x9a5fd9},
                           {"DIRECTION", "on the beat", 0x9a9aa6}, {"SOUND", "in waves", 0x3a6fd6},
                           {"TESTING", "on bugs", 0xf2efe8}};
    for (int i = 0; i < 7; ++i) {
        Painting p = paintingFor(128, 64, kCaptionQuad);
        caption(p, roles[i].name, roles[i].medium, roles[i].accent);
        report.image(p.savePng(dir + "/member" + std::to_string(i) + ".png"));
    }
}

// ---- Faces: round cartoon heads with shading, hair, and an expression.

struct FaceStyle {
    // Colours are 0xRRGGBB. The style table fills this struct by position, so fields can't be
    // reordered without changing every row there.
    unsigned skin, hair, iris;
    // The hair colour also paints the brows, so it matters for kBald too. kBob is the one kind
    // drawn in two parts, in face and in hair.
    enum Hair { kBald, kSpikes, kBob, kCap, kAntenna } hairKind;
    // One choice per face, so glasses go with open eyes only. kWink closes the eye on the viewer's
    // right.
    enum Eyes { kOpen, kHappy, kWink, kGlasses } eyes;
    // kSurprised also raises the brows, which are drawn in eyes, not in mouth.
    enum Mouth { kSmile, kGrin, kTongue, kSurprised } mouth;
};

// The head spans 20 to 108 across and 24 to 112 down on the 128 x 128 layout, leaving more room
// above it for hair than below. The features are placed relative to these values.
const double kFx = 64, kFy = 68, kFr = 44;  // the head's centre and radius

void head(cairo_t* cr, const FaceStyle& s) {
    // Ears come first so that the head covers their inner parts: centred 43 units out with radius
    // 10, they show about 9 units beyond the head's edge.
    for (int side : {-1, 1}) {
        cairo_arc(cr, kFx + side * (kFr - 1), kFy + 4, 10, 0, 2 * kPi);
        setColour(cr, shade(s.skin, -0.15));
        cairo_fill_preserve(cr);
        outline(cr, 2.5);
    }
    cairo_arc(cr, kFx, kFy, kFr, 0, 2 * kPi);
    // The outer circle is 4 units larger than the head, so the rim stops just short of the darkest
    // stop.
    cairo_pattern_t* g = cairo_pattern_create_radial(kFx - 14, kFy - 18, 4, kFx, kFy, kFr + 4);
    addStop(g, 0, shade(s.skin, 0.3));
    addStop(g, 0.6, s.skin);
    addStop(g, 1, shade(s.skin, -0.28));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    outline(cr, 3);
}

void hair(cairo_t* cr, const FaceStyle& s) {
    unsigned dark = shade(s.hair, -0.35), light = shade(s.hair, 0.3);
    switch (s.hairKind) {
    case FaceStyle::kSpikes:
        cairo_move_to(cr, kFx - kFr - 2, kFy - 6);
        // Nine spikes of 20 degrees each, from the left over the top to the right, as angles from
        // pi to 2 pi lie above the centre when y grows downward. For k = 0 the tip is at 190
        // degrees, 60 units out, and the valley at 200 degrees, 42 units out; k = 8 ends at 360
        // degrees.
        for (int k = 0; k <= 8; ++k) {
            double a = kPi + kPi * (k + 0.5) / 9, b = kPi + kPi * (k + 1) / 9;
            cairo_line_to(cr, kFx + (kFr + 16) * std::cos(a), kFy - 4 + (kFr + 16) * std::sin(a));
            cairo_line_to(cr, kFx + (kFr - 2) * std::cos(b), kFy - 4 + (kFr - 2) * std::sin(b));
        }
        // The hairline runs back from right to left, arching up to about y = 50 so that the face
        // stays clear.
        cairo_curve_to(cr, kFx + 20, kFy - 22, kFx - 20, kFy - 22, kFx - kFr - 2, kFy - 6);
        cairo_close_path(cr);
        fillVertical(cr, kFy - kFr - 16, kFy, light, dark);
        outline(cr, 2.5);
        break;
    case FaceStyle::kBob:
        // Down to the jaw on both sides, a straight fringe across the brow.
        cairo_move_to(cr, kFx - kFr - 6, kFy + 22);
        // The control points at y = -12 lie above the picture, but the curve goes only three
        // quarters of the way to them: from y = 90 it tops out at 13.5, about 10 units above the
        // head.
        cairo_curve_to(cr, kFx - kFr - 14, kFy - 80, kFx + kFr + 14, kFy - 80, kFx + kFr + 6, kFy + 22);
        cairo_line_to(cr, kFx + kFr - 8, kFy + 22);
        cairo_curve_to(cr, kFx + kFr - 4, kFy - 4, kFx + 30, kFy - 20, kFx + 20, kFy - 22);
        cairo_line_to(cr, kFx - 24, kFy - 22);
        cairo_curve_to(cr, kFx - 32, kFy - 18, kFx - kFr + 4, kFy - 4, kFx - kFr + 8, kFy + 22);
        cairo_close_path(cr);
        fillVertical(cr, kFy - kFr - 8, kFy + 22, light, dark);
        outline(cr, 2.5);
        break;
    case FaceStyle::kCap:
        cairo_move_to(cr, kFx - kFr + 2, kFy - 12);
        // Tops out at y = 18.5 in the same way, so the crown stands 5.5 units above the head.
        cairo_curve_to(cr, kFx - kFr, kFy - 62, kFx + kFr, kFy - 62, kFx + kFr - 2, kFy - 12);
        cairo_close_path(cr);
        fillVertical(cr, kFy - 52, kFy - 12, light, dark);
        outline(cr, 2.5);
        // The peak reaches from x = 68 to 120, to the right only, and is drawn after the crown so
        // that it lies over its lower edge.
        roundedRectangle(cr, kFx + 4, kFy - 20, 52, 10, 5);
        fillVertical(cr, kFy - 20, kFy - 10, s.hair, dark);
        outline(cr, 2.5);
        cairo_arc(cr, kFx, kFy - kFr - 4, 4, 0, 2 * kPi);
        setColour(cr, dark);
        cairo_fill(cr);
        break;
    case FaceStyle::kAntenna:
        cairo_move_to(cr, kFx, kFy - kFr);
        cairo_curve_to(cr, kFx + 2, kFy - kFr - 10, kFx + 10, kFy - kFr - 12, kFx + 12, kFy - kFr - 18);
        outline(cr, 3);
        // Drawn after the stalk, so the ball covers its upper end.
        cairo_arc(cr, kFx + 13, kFy - kFr - 21, 7, 0, 2 * kPi);
        fillVertical(cr, kFy - kFr - 28, kFy - kFr - 14, light, dark);
        outline(cr, 2.5);
        gloss(cr, kFx + 11, kFy - kFr - 24, 3, 2, 0, 0.9);
        break;
    case FaceStyle::kBald:
        gloss(cr, kFx - 16, kFy - 30, 12, 6, -0.4, 0.5);
        break;
    }
}

void eyes(cairo_t* cr, const FaceStyle& s) {
    for (int side : {-1, 1}) {
        double ex = kFx + side * 17, ey = kFy + 2;
        // Brows: raised for a surprise, relaxed otherwise.
        double lift = s.mouth == FaceStyle::kSurprised ? 6 : 0;
        // The 2 added units go to the outer end of each brow, the left end on the left side and
        // the right end on the right, so the pair slopes down outwards symmetrically.
        cairo_move_to(cr, ex - 9, ey - 15 - lift + (side < 0 ? 2 : 0));
        cairo_curve_to(cr, ex - 4, ey - 20 - lift, ex + 4, ey - 20 - lift, ex + 9, ey - 15 - lift + (side > 0 ? 2 : 0));
        setColour(cr, shade(s.hair, -0.4));
        cairo_set_line_width(cr, 3.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        bool closed = s.eyes == FaceStyle::kHappy || (s.eyes == FaceStyle::kWink && side > 0);
        if (closed) {
            cairo_move_to(cr, ex - 8, ey + 2);
            cairo_curve_to(cr, ex - 4, ey - 6, ex + 4, ey - 6, ex + 8, ey + 2);
            outline(cr, 3.5);
            // A closed eye is only this arc; the white, iris and pupil below are left out.
            continue;
        }
        ellipse(cr, ex, ey, 8, 10);
        setColour(cr, 0xffffff);
        cairo_fill_preserve(cr);
        outline(cr, 2);
        // Both irises are shifted the same way, not mirrored, so the eyes look in one direction.
        // The shift of 1.5 plus the radius of 5.5 reaches 7 units, still inside the white's 8.
        cairo_arc(cr, ex + 1.5, ey + 2, 5.5, 0, 2 * kPi);
        cairo_pattern_t* iris = cairo_pattern_create_radial(ex + 1.5, ey + 2, 1, ex + 1.5, ey + 2, 5.5);
        addStop(iris, 0, shade(s.iris, 0.3));
        addStop(iris, 1, shade(s.iris, -0.3));
        cairo_set_source(cr, iris);
        cairo_fill(cr);
        cairo_pattern_destroy(iris);
        cairo_arc(cr, ex + 1.5, ey + 2, 2.6, 0, 2 * kPi);
        setColour(cr, kInk);
        cairo_fill(cr);
        cairo_arc(cr, ex + 3.2, ey - 0.5, 1.6, 0, 2 * kPi);
        setColour(cr, 0xffffff);
        cairo_fill(cr);
        if (s.eyes == FaceStyle::kGlasses) {
            // Frames go on after the eye, so the faint white lens tints what is behind it. Their
            // inner edges fall at x = 59 and 69, where the bridge below the loop starts and ends;
            // the three belong together.
            roundedRectangle(cr, ex - 12, ey - 10, 24, 21, 7);
            setColour(cr, 0xffffff, 0.18);
            cairo_fill_preserve(cr);
            outline(cr, 3);
        }
    }
    if (s.eyes == FaceStyle::kGlasses) {
        cairo_move_to(cr, kFx - 5, kFy);
        cairo_curve_to(cr, kFx - 2, kFy - 3, kFx + 2, kFy - 3, kFx + 5, kFy);
        outline(cr, 3);
    }
}

void mouth(cairo_t* cr, const FaceStyle& s) {
    const double my = kFy + 24;
    // A nose, and blush on the cheeks.
    cairo_move_to(cr, kFx - 3, kFy + 11);
    cairo_curve_to(cr, kFx - 1, kFy + 14, kFx + 3, kFy + 14, kFx + 4, kFy + 10);
    setColour(cr, shade(s.skin, -0.4));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    for (int side : {-1, 1}) {
        double cx = kFx + side * 27, cy = kFy + 16;
        // The gradient fades to nothing at radius 9, the same as the disc filled with it, so the
        // blush shows no edge.
        cairo_pattern_t* blush = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 9);
        addStop(blush, 0, 0xff6f8a, 0.55);
        addStop(blush, 1, 0xff6f8a, 0);
        cairo_set_source(cr, blush);
        cairo_arc(cr, cx, cy, 9, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(blush);
    }
    switch (s.mouth) {
    case FaceStyle::kSmile:
        cairo_move_to(cr, kFx - 15, my - 4);
        cairo_curve_to(cr, kFx - 8, my + 7, kFx + 8, my + 7, kFx + 15, my - 4);
        outline(cr, 3.5);
        break;
    case FaceStyle::kGrin:
    case FaceStyle::kTongue:
        cairo_move_to(cr, kFx - 16, my - 5);
        // The lower lip dips to about y = 103, well above the chin at 112.
        cairo_curve_to(cr, kFx - 12, my + 16, kFx + 12, my + 16, kFx + 16, my - 5);
        cairo_close_path(cr);
        setColour(cr, 0x6a1a28);
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip_preserve(cr);
        roundedRectangle(cr, kFx - 14, my - 8, 28, 7, 2);
        setColour(cr, 0xffffff);
        cairo_fill(cr);
        if (s.mouth == FaceStyle::kTongue) {
            cairo_arc(cr, kFx + 3, my + 9, 7, 0, 2 * kPi);
            setColour(cr, 0xff6f86);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        outline(cr, 3);
        break;
    case FaceStyle::kSurprised:
        ellipse(cr, kFx, my + 1, 5, 7);
        setColour(cr, 0x6a1a28);
        cairo_fill_preserve(cr);
        outline(cr, 3);
        break;
    }
}

void face(Painting& p, const FaceStyle& s) {
    cairo_t* cr = p.cr();
    bool hairBehind = s.hairKind == FaceStyle::kBob;
    if (hairBehind) {
        // The back of the bob, behind the head.
        roundedRectangle(cr, kFx - kFr - 6, kFy - 20, 2 * kFr + 12, 44, 14);
        setColour(cr, shade(s.hair, -0.45));
        cairo_fill_preserve(cr);
        outline(cr, 2.5);
    }
    // The hair goes on last so that fringe, cap and spikes overlap the brow. Eyes and mouth need
    // the head beneath them, since its fill is opaque.
    head(cr, s);
    eyes(cr, s);
    mouth(cr, s);
    hair(cr, s);
}

void writeFaces(const std::string& dir, Report& report) {
    using F = FaceStyle;
    // Each row gives skin, hair and iris colour, then hair kind, eyes and mouth; its position is
    // the number in the file name.
    const FaceStyle styles[7] = {
        {0xf6d2b0, 0x4a3326, 0x3d7fd6, F::kSpikes, F::kOpen, F::kSmile},
        {0xc98e5e, 0x1d1b1c, 0x5a3a22, F::kBob, F::kHappy, F::kGrin},
        {0x9be2ff, 0x6a5acd, 0x2b2b80, F::kAntenna, F::kOpen, F::kSurprised},
        {0xffe08a, 0xd63a3a, 0x2e8b57, F::kCap, F::kWink, F::kSmile},
        {0x8a5a3c, 0x1d1b1c, 0x4a2a1a, F::kBald, F::kGlasses, F::kGrin},
        {0xb6f2a0, 0x2e7d32, 0x7a3fb0, F::kSpikes, F::kHappy, F::kTongue},
        {0xe9c4ff, 0xef6bde, 0x3d7fd6, F::kBob, F::kGlasses, F::kSmile},
    };
    for (int i = 0; i < 7; ++i) {
        Painting p = paintingFor(128, 128, kFaceQuad);
        face(p, styles[i]);
        report.image(p.savePng(dir + "/face" + std::to_string(i) + ".png"));
    }
}

// ---- Greeting signs: boards of varnished wood or cream enamel, screwed on,
// two lines of bold lettering.

void sign(Painting& p, const std::string& top, const std::string& bottom, bool wood, unsigned ink) {
    cairo_t* cr = p.cr();
    // A dark board first, then the lighter face 3 units further in on every side, which leaves a
    // frame showing.
    roundedRectangle(cr, 1, 1, 126, 62, 8);
    setColour(cr, wood ? 0x4a2c16 : 0x2b2350);
    cairo_fill(cr);
    roundedRectangle(cr, 4, 4, 120, 56, 6);
    if (wood) {
        fillVertical(cr, 4, 60, 0xe2b47a, 0xb07a44);
        cairo_new_path(cr);
        // Grain: long, slightly wavy darker lines.
        cairo_save(cr);
        roundedRectangle(cr, 4, 4, 120, 56, 6);
        // Keeps the grain inside the face's rounded corners. The clip has to be undone by the
        // restore below, or it would also limit the screws and letters.
        cairo_clip(cr);
        // Lines at y = 9, 17 and so on to 57. The remainders by 2 and by 3 combine differently for
        // k = 0 to 5, so the first six lines each bend in their own way.
        for (int k = 0; k < 7; ++k) {
            double y = 9 + k * 8;
            cairo_move_to(cr, 4, y);
            cairo_curve_to(cr, 40, y - 3 + (k % 2) * 5, 80, y + 3 - (k % 3) * 2, 124, y - 1);
        }
        setColour(cr, 0x7a4a22, 0.22);
        cairo_set_line_width(cr, 1.2);
        // All the lines are stroked as one path, so the faint colour doesn't build up where they
        // might touch.
        cairo_stroke(cr);
        cairo_restore(cr);
    } else {
        fillVertical(cr, 4, 60, 0xfffaf0, 0xf0e2c0);
        cairo_new_path(cr);
        roundedRectangle(cr, 7, 7, 114, 50, 4);
        setColour(cr, ink, 0.6);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    for (double x : {10.0, 118.0}) {
        cairo_arc(cr, x, 32, 2.2, 0, 2 * kPi);
        setColour(cr, 0x8a8a90);
        cairo_fill(cr);
    }
    TextStyle style{19, true, false};
    // Both lines share one size, set by the wider: 125 units at size 19 become 19 * 100 / 125 =
    // 15.2. A 100 unit line centred on 64 spans 14 to 114, just clear of the screws, whose inner
    // edges are at 12.2 and 115.8.
    double widest = std::max(textWidth(top, style), textWidth(bottom, style));
    if (widest > 100) style.size *= 100 / widest;
    for (int pass = 0; pass < 2; ++pass) {
        // A light edge under the letters, as if cut into the board, then the ink.
        double dy = pass ? 0 : 1;
        textPath(cr, top, 64, 20 + dy, style);
        textPath(cr, bottom, 64, 44 + dy, style);
        setColour(cr, pass ? ink : 0xffffff, pass ? 1.0 : 0.5);
        cairo_fill(cr);
    }
}

void writeGreetings(const std::string& dir, Report& report) {
    const char* lines[10][2] = {{"HELLO", "EVERYONE!"}, {"KEEP", "CODING"}, {"STAY", "CURIOUS"}, {"LOVE", "PIXELS"},
                                {"HAPPY", "TUNES"},     {"NEVER", "STOP"},  {"BE", "KIND"},      {"GOOD", "VIBES"},
                                {"DREAM", "BIG"},       {"SEE YOU", "SOON!"}};
    const unsigned inks[3] = {0x2b2350, 0x7a1f3c, 0x1f4f5c};
    for (int i = 0; i < 10; ++i) {
        Painting p = paintingFor(128, 64, kSignQuad);
        // Even numbers are wood, so the ink table is read only for odd ones: signs 1, 3, 5, 7 and
        // 9 take inks 1, 0, 2, 1 and 0.
        bool wood = i % 2 == 0;
        sign(p, lines[i][0], lines[i][1], wood, wood ? 0x2a1608 : inks[i % 3]);
        report.image(p.savePng(dir + "/greets" + std::to_string(i) + ".png"));
    }
}

// ---- Symbols: icons with a dark outline, a gradient fill and a gloss.

void icon(Painting& p, unsigned colour) {
    cairo_t* cr = p.cr();
    // Works on the path the shape function has just laid and leaves none behind, so details that
    // follow start afresh.
    fillVertical(cr, 6, 58, shade(colour, 0.45), shade(colour, -0.2));
    outline(cr, 3);
}

void star(cairo_t* cr) {
    for (int k = 0; k < 10; ++k) {
        // Points alternate between radius 26 and 11, 36 degrees apart, starting at the top. The
        // centre is at y = 34 because a five-pointed star reaches less far down than up: it spans
        // about 8 to 55. The first line_to acts as a move only when the path is empty.
        double a = -kPi / 2 + k * kPi / 5, r = (k % 2) ? 11 : 26;
        cairo_line_to(cr, 32 + r * std::cos(a), 34 + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heart(cairo_t* cr) {
    // Starts at the lower tip, goes up round the left lobe to the notch at (32, 19) and returns
    // round the right one.
    cairo_move_to(cr, 32, 54);
    cairo_curve_to(cr, 4, 36, 6, 10, 22, 11);
    cairo_curve_to(cr, 28, 11, 31, 15, 32, 19);
    cairo_curve_to(cr, 33, 15, 36, 11, 42, 11);
    cairo_curve_to(cr, 58, 10, 60, 36, 32, 54);
    cairo_close_path(cr);
}

void note(cairo_t* cr) {
    // Head, stem and flag are overlapping sub-paths. All run the same way round, so under cairo's
    // default winding rule the overlaps stay filled.
    ellipse(cr, 22, 46, 10, 7.5, -0.35);
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 28.5, 12, 5, 34);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 28.5, 12);
    cairo_curve_to(cr, 40, 14, 50, 20, 46, 34);
    cairo_curve_to(cr, 44, 26, 38, 24, 33.5, 24);
    cairo_close_path(cr);
}

// A crescent: the disc's rim outside the bite, then the bite's rim back.
void moon(cairo_t* cr) {
    const double ax = 30, ay = 32, ar = 24, bx = 42, by = 24, br = 20;
    double dx = bx - ax, dy = by - ay, d = std::hypot(dx, dy);
    // The distance from the disc's centre to the line through both crossing points, and half the
    // length between them. The circles must cross, or the root has no real value: here d is about
    // 14.4, between 24 - 20 and 24 + 20.
    double along = (ar * ar - br * br + d * d) / (2 * d), across = std::sqrt(ar * ar - along * along);
    double mx = ax + dx * along / d, my = ay + dy * along / d;
    // The crossings come out at about (52.2, 41.2) and (30, 8).
    double p1x = mx - dy * across / d, p1y = my + dx * across / d;
    double p2x = mx + dy * across / d, p2y = my - dx * across / d;
    auto angle = [](double cx, double cy, double x, double y) { return std::atan2(y - cy, x - cx); };
    // cairo_arc goes towards larger angles, adding a full turn when the end is smaller: from about
    // 23 to 270 degrees, through the bottom and the left. The negative arc then returns along the
    // bite's left side, which makes the inner edge hollow.
    cairo_arc(cr, ax, ay, ar, angle(ax, ay, p1x, p1y), angle(ax, ay, p2x, p2y));
    cairo_arc_negative(cr, bx, by, br, angle(bx, by, p2x, p2y), angle(bx, by, p1x, p1y));
    cairo_close_path(cr);
}

void sun(cairo_t* cr) {
    for (int k = 0; k < 16; ++k) {
        // Eight rays of radius 28 with dips to 19 between them.
        double a = k * kPi / 8, r = (k % 2) ? 19 : 28;
        cairo_line_to(cr, 32 + r * std::cos(a), 32 + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void lightning(cairo_t* cr) {
    const double p[][2] = {{38, 4}, {14, 36}, {29, 36}, {22, 60}, {50, 24}, {34, 24}, {44, 4}};
    for (const auto& q : p) cairo_line_to(cr, q[0], q[1]);
    cairo_close_path(cr);
}

void gem(cairo_t* cr) {
    // writeSymbols draws the facet lines to these same corners, so the two have to change
    // together.
    const double p[][2] = {{8, 24}, {20, 10}, {44, 10}, {56, 24}, {32, 56}};
    for (const auto& q : p) cairo_line_to(cr, q[0], q[1]);
    cairo_close_path(cr);
}

void flower(cairo_t* cr) {
    for (int k = 0; k < 5; ++k) {
        double a = -kPi / 2 + k * 2 * kPi / 5;
        cairo_new_sub_path(cr);
        // Neighbouring petals overlap, but they leave a gap around the middle about 4 units in
        // radius; the disc of radius 8 added in writeSymbols covers it.
        cairo_arc(cr, 32 + 14 * std::cos(a), 32 + 14 * std::sin(a), 11, 0, 2 * kPi);
    }
}

void writeSymbols(const std::string& dir, Report& report) {
    struct Symbol {
        // Besides laying the path, the pointer is compared below to choose the details for sun,
        // gem and flower.
        void (*shape)(cairo_t*);
        unsigned colour;
    };
    const Symbol symbols[8] = {{star, 0xffc83d},     {heart, 0xef476f}, {note, 0x4f86e8}, {moon, 0xe8e49a},
                               {sun, 0xf0a030},      {lightning, 0xffe04a}, {gem, 0x4fd8c0}, {flower, 0xa07ee0}};
    for (int i = 0; i < 8; ++i) {
        Painting p = paintingFor(64, 64, kSymbolQuad);
        cairo_t* cr = p.cr();
        symbols[i].shape(cr);
        icon(p, symbols[i].colour);
        // Details over the fill.
        if (symbols[i].shape == sun) {
            // The disc stays inside the 19 unit dips between the rays.
            cairo_arc(cr, 32, 32, 13, 0, 2 * kPi);
            fillVertical(cr, 19, 45, 0xffe28a, 0xf5b53a);
            outline(cr, 2.5);
        } else if (symbols[i].shape == gem) {
            cairo_move_to(cr, 8, 24);
            cairo_line_to(cr, 56, 24);
            cairo_move_to(cr, 22, 24);
            cairo_line_to(cr, 32, 56);
            cairo_line_to(cr, 42, 24);
            cairo_move_to(cr, 20, 10);
            cairo_line_to(cr, 26, 24);
            cairo_move_to(cr, 44, 10);
            cairo_line_to(cr, 38, 24);
            setColour(cr, kInk, 0.55);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        } else if (symbols[i].shape == flower) {
            cairo_arc(cr, 32, 32, 8, 0, 2 * kPi);
            fillVertical(cr, 24, 40, 0xffe28a, 0xf0a030);
            outline(cr, 2.5);
        }
        // Comes last so that the shine lies over the details too. Each branch above ends in a
        // stroke that clears the path, as gloss needs.
        gloss(cr, 22, 20, 8, 4, -0.6, 0.7);
        report.image(p.savePng(dir + "/symbol" + std::to_string(i) + ".png"));
    }
}
}  // namespace

// The sets don't depend on each other, and a failed save is only counted, so the rest are still
// drawn. The counts add up as 13 + 7 + 7 + 10 + 8 = 45.
void writeImages(const std::string& dir, Report& report) {
    writeBlobs(dir, report);
    writeMembers(dir, report);
    writeFaces(dir, report);
    writeGreetings(dir, report);
    writeSymbols(dir, report);
}
