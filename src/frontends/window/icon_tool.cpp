// ninegrid-icon SIZE FILE: writes the program's icon (the one the window
// shows), drawn at SIZE x SIZE pixels, as an RGBA PNG for the desktop.
#include "window_icon.h"

#include "png/indexed_png.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 1 || size > 1024) {
        std::fprintf(stderr, "usage: ninegrid-icon SIZE FILE.png   (SIZE 1..1024)\n");
        return 2;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    window_icon_draw(pixels.data(), size);
    std::vector<uint8_t> rgba(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        rgba[4 * i] = static_cast<uint8_t>(pixels[i] >> 16);
        rgba[4 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        rgba[4 * i + 2] = static_cast<uint8_t>(pixels[i]);
        rgba[4 * i + 3] = static_cast<uint8_t>(pixels[i] >> 24);
    }
    std::string error;
    if (!png_write_rgba(argv[2], size, size, rgba.data(), &error)) {
        std::fprintf(stderr, "ninegrid-icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
