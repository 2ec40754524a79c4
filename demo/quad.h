// One textured 2D quad with its colour, drawn in a single call.
#pragma once

struct OvQuad {
    float x = 0, y = 0;
    float width = 1, height = 1;
    float u = 0, v = 0;
    float du = 1, dv = 1;
    float red = 1, green = 1, blue = 1, alpha = 1;

    // glColor, then the four corners counter-clockwise from (x - w/2, y - h/2).
    void draw() const;
};
