/*
 * Draws a line of text as one batch of quads, a square for each lit bit of a glyph's rows.
 */
#include "player/text5x7.h"

#include <GL/gl.h>

#include <cctype>

#include "resources/font5x7.h"

void ovDrawText5x7(float x, float y, const std::string& line, float pixel) {
    glBegin(GL_QUADS);
    for (char c : line) {
        const Glyph5x7* glyph = findGlyph(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        if (glyph) {
            for (int row = 0; row < 7; ++row) {
                for (int column = 0; column < 5; ++column) {
                    // Bit 0x10 is the leftmost column: a row of 0x11 lights columns 0 and 4.
                    if (!(glyph->rows[row] & (0x10 >> column))) continue;
                    float px = x + column * pixel, py = y + row * pixel;
                    glVertex2f(px, py);
                    glVertex2f(px + pixel, py);
                    glVertex2f(px + pixel, py + pixel);
                    glVertex2f(px, py + pixel);
                }
            }
        }
        // Five columns and a gap; a character without a glyph leaves a blank.
        x += 6 * pixel;
    }
    glEnd();
}
