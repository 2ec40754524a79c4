#!/usr/bin/env python3
"""Reads the demo maker's overlay (player/overlay.cpp) back from a screenshot of
the window: its lines of white 5 x 7 text, one a line, as the player drew them.
  overlay_text.py SHOT.ppm FONT.cpp
SHOT.ppm is the window's client area (import -window W ppm:SHOT.ppm); FONT.cpp is
resources/font5x7.cpp, whose glyphs are read from its table. A lit cell the font
has no glyph for reads as '?'.
The overlay's layout: a glyph pixel is (window height / 240) pixels, at least 1;
lines start 3 pixels in and down, 9 apart; characters are 6 apart."""
import re
import sys


def read_ppm(path):
    data = open(path, "rb").read()
    # P6, width, height, maxval, one whitespace, then the pixels.
    fields = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    if not fields:
        sys.exit(f"overlay_text: {path} is not a binary PPM")
    width, height = int(fields.group(1)), int(fields.group(2))
    return width, height, data[fields.end():]


def read_font(path):
    glyphs = {}
    for ch, rows in re.findall(r"\{'(\\?.)', \{([^}]*)\}\}", open(path).read()):
        bits = tuple(int(v, 16) for v in rows.split(","))
        glyphs[bits] = ch[-1]
    return glyphs


def main():
    width, height, pixels = read_ppm(sys.argv[1])
    glyphs = read_font(sys.argv[2])
    scale = max(1, height // 240)

    def lit(x, y):
        if x >= width or y >= height:
            return False
        at = 3 * (y * width + x)
        return min(pixels[at:at + 3]) >= 240  # white; the logo's yellow is not

    for line in range(12):
        top = (3 + 9 * line) * scale
        if top + 7 * scale > height:
            break
        text = ""
        for cell in range((width - 3 * scale) // (6 * scale)):
            left = (3 + 6 * cell) * scale
            rows = tuple(sum((0x10 >> column) for column in range(5)
                             if lit(left + column * scale + scale // 2, top + row * scale + scale // 2))
                         for row in range(7))
            text += " " if not any(rows) else glyphs.get(rows, "?")
        text = text.rstrip()
        if not text:
            break
        print(text)


main()
