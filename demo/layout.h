// Where Saltglass draws its images: the largest quad of each image set, in the
// units of the overlay its effect draws in. The effects draw with these sizes,
// and the data generator gives each image at least as many pixels as its quad
// covers on the largest screen the demo is made for, so that no image is ever
// shown magnified. An image's pixel size is the data's business: no effect takes
// a size on screen from an image.
#pragma once

struct DemoQuadSize {
    float width, height;  // in the overlay's units
    float span;           // the overlay's units across the whole screen, each way

    // The screen pixels the quad covers across and up on a screen of that size.
    double pixelsAcross(unsigned screenWidth) const { return static_cast<double>(width) / span * screenWidth; }
    double pixelsUp(unsigned screenHeight) const { return static_cast<double>(height) / span * screenHeight; }
    // The share of the screen it covers across and up (what the loader is told).
    constexpr float across() const { return width / span; }
    constexpr float up() const { return height / span; }
};

// A crew member's caption, beside the line that points at the figure (0..10).
constexpr DemoQuadSize kCaptionQuad = {3, 1.5f, 10};
// A glass bead at the top of its pulse (0..10): its half size swings between 0
// and 0.55 (DemoGreets::blobHalfSize).
constexpr DemoQuadSize kBlobQuad = {1.1f, 1.1f, 10};
// The greeting sign on the lead bead's pole (0..10).
constexpr DemoQuadSize kSignQuad = {3, 2, 10};
// A face bobbing up in the lens pane (0..1).
constexpr DemoQuadSize kFaceQuad = {0.375f, 0.5f, 1};
// A symbol drifting across the screen, and under the lens (0..1).
constexpr DemoQuadSize kSymbolQuad = {0.25f, 0.25f, 1};

// The largest screen the images are drawn for: a 4K screen, or a 4K video.
constexpr unsigned kLargestScreenWidth = 3840, kLargestScreenHeight = 2160;
