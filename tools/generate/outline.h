// Letter outlines from a real typeface, for modelling: cairo lays out the glyph
// in DejaVu Sans Bold and flattens its curves into closed polygons.
#pragma once

#include <array>
#include <vector>

using Contour = std::vector<std::array<float, 2>>;  // x, y up; closed (last joins first)

// The glyph of c, its cap height capHeight units, centred on the origin (ink
// box across, cap height up), curves within tolerance units. Outer contours run
// counter-clockwise and holes clockwise, so the letter is always on the left.
std::vector<Contour> glyphOutline(char c, float capHeight, float tolerance);

// Triangles (three points each) covering the contours' inside (odd winding).
std::vector<std::array<float, 2>> fillContours(const std::vector<Contour>& contours);

// Each contour moved into the letter by distance d (mitred corners, limited).
std::vector<Contour> insetContours(const std::vector<Contour>& contours, float d);
