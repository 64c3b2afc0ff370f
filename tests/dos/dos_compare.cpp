// dos-compare: is a DOSBox capture the runner's shot, pixel for pixel?
//
// Usage: dos-compare CAPTURE.png SHOT.png [X Y W H]...
// Both are 320x200 palette PNGs. Every pixel outside the given rectangles
// (where the two mouse cursors are) must hold the same palette index, and
// each index used must have the same colour in both palettes at the DAC's
// 6 bits per component (the two programs widen 6 to 8 bits differently).
// Exit status 0 when equal, 1 when not (with the first differences), 2 on
// bad input.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "png/indexed_png.h"

namespace {

struct rectangle {
    int x, y, w, h;
};

struct picture {
    int width = 0, height = 0;
    std::vector<uint8_t> indices, rgb;
};

bool load(const char* path, picture* out) {
    std::string error;
    if (!png_read_indexed(path, &out->width, &out->height, &out->indices, &out->rgb, &error)) {
        std::fprintf(stderr, "dos-compare: %s: %s\n", path, error.c_str());
        return false;
    }
    return true;
}

bool masked(const std::vector<rectangle>& masks, int x, int y) {
    for (const rectangle& r : masks) {
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) {
            return true;
        }
    }
    return false;
}

// The colour of an index at 6 bits per component, or -1 outside the palette.
long dac_colour(const picture& p, uint8_t index) {
    size_t at = static_cast<size_t>(index) * 3;
    if (at + 2 >= p.rgb.size()) {
        return -1;
    }
    return (p.rgb[at] >> 2) << 12 | (p.rgb[at + 1] >> 2) << 6 | (p.rgb[at + 2] >> 2);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (argc - 3) % 4 != 0) {
        std::fprintf(stderr, "usage: dos-compare CAPTURE.png SHOT.png [X Y W H]...\n");
        return 2;
    }
    std::vector<rectangle> masks;
    for (int i = 3; i < argc; i += 4) {
        masks.push_back({std::atoi(argv[i]), std::atoi(argv[i + 1]), std::atoi(argv[i + 2]),
                         std::atoi(argv[i + 3])});
    }
    picture capture, shot;
    if (!load(argv[1], &capture) || !load(argv[2], &shot)) {
        return 2;
    }
    if (capture.width != 320 || capture.height != 200 || shot.width != 320 || shot.height != 200) {
        std::fprintf(stderr, "dos-compare: the pictures are %dx%d and %dx%d, not 320x200\n",
                     capture.width, capture.height, shot.width, shot.height);
        return 1;
    }
    long differences = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (masked(masks, x, y)) {
                continue;
            }
            uint8_t a = capture.indices[static_cast<size_t>(y) * 320 + x];
            uint8_t b = shot.indices[static_cast<size_t>(y) * 320 + x];
            long colour_a = dac_colour(capture, a);
            if (a == b && colour_a >= 0 && colour_a == dac_colour(shot, b)) {
                continue;
            }
            if (++differences <= 5) {
                std::printf("pixel (%d, %d): capture index %d colour %06lx, shot index %d colour "
                            "%06lx\n",
                            x, y, a, colour_a, b, dac_colour(shot, b));
            }
        }
    }
    if (differences > 0) {
        std::printf("%ld pixels differ\n", differences);
        return 1;
    }
    return 0;
}
