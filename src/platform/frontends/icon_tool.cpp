// ninegrid-icon FILE: writes the program's icon (the one the window shows)
// as an RGBA PNG for the desktop entry.
#include "window_icon.h"

#include <cstdio>
#include <png.h>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ninegrid-icon FILE.png\n");
        return 2;
    }
    std::vector<uint32_t> pixels(WINDOW_ICON_SIZE * WINDOW_ICON_SIZE);
    window_icon_draw(pixels.data());
    std::vector<png_byte> rgba(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        rgba[4 * i] = static_cast<png_byte>(pixels[i] >> 16);
        rgba[4 * i + 1] = static_cast<png_byte>(pixels[i] >> 8);
        rgba[4 * i + 2] = static_cast<png_byte>(pixels[i]);
        rgba[4 * i + 3] = static_cast<png_byte>(pixels[i] >> 24);
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = WINDOW_ICON_SIZE;
    image.height = WINDOW_ICON_SIZE;
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, argv[1], 0, rgba.data(), WINDOW_ICON_SIZE * 4, nullptr)) {
        std::fprintf(stderr, "ninegrid-icon: %s: %s\n", argv[1], image.message);
        return 1;
    }
    return 0;
}
