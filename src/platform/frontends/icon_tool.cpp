// ninegrid-icon FILE: writes the program's icon (the one the window shows)
// as an RGBA PNG for the desktop entry.
#include "window_icon.h"

#include "png/indexed_png.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ninegrid-icon FILE.png\n");
        return 2;
    }
    std::vector<uint32_t> pixels(WINDOW_ICON_SIZE * WINDOW_ICON_SIZE);
    window_icon_draw(pixels.data());
    std::vector<uint8_t> rgba(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        rgba[4 * i] = static_cast<uint8_t>(pixels[i] >> 16);
        rgba[4 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        rgba[4 * i + 2] = static_cast<uint8_t>(pixels[i]);
        rgba[4 * i + 3] = static_cast<uint8_t>(pixels[i] >> 24);
    }
    std::string error;
    if (!png_write_rgba(argv[1], WINDOW_ICON_SIZE, WINDOW_ICON_SIZE, rgba.data(), &error)) {
        std::fprintf(stderr, "ninegrid-icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
