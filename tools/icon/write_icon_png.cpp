// write_icon_png FILE.png: the program's icon as a PNG file, for the desktop entry.
#include <cstdio>

#include "resources/icon.h"
#include "pngwrite/png_write.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: write_icon_png FILE.png\n", stderr);
        return 2;
    }
    PngImage image;
    image.width = image.height = kIconSize;
    image.rows = iconPixels();
    if (!writePngFile(argv[1], image)) {
        std::fprintf(stderr, "write_icon_png: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
