// window-compare CAPTURE.ppm EXPECTED.ppm [DIFF.ppm]: checks a capture of
// the game window against the 320x200 screen the headless runner shows.
//
// The window shows the screen on the largest centred 4:3 area. Each screen
// pixel is sampled at its centre on that area and must have the expected
// colour (within 2 per component, for any rounding of the scaler). Prints
// how many pixels differ and where the first ones are; exit 0 when none.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// Reads a binary PPM (P6, any maxval, scaled to 8 bits); comments are
// allowed in the header.
bool read_ppm(const char* path, image* out) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    in >> magic;
    if (magic != "P6") {
        return false;
    }
    int values[3];
    for (int& value : values) {
        in >> std::ws;
        while (in.peek() == '#') {
            std::string comment;
            std::getline(in, comment);
            in >> std::ws;
        }
        in >> value;
    }
    if (!in || values[0] <= 0 || values[1] <= 0 || values[2] <= 0 || values[2] > 65535) {
        return false;
    }
    in.get(); // the one whitespace byte before the pixels
    out->width = values[0];
    out->height = values[1];
    int maxval = values[2];
    size_t samples = static_cast<size_t>(out->width) * out->height * 3;
    // Samples take two bytes, high first, when maxval is above 255 (xwdtopnm
    // writes 16-bit samples for a 24-bit window).
    size_t bytes_per_sample = maxval > 255 ? 2 : 1;
    std::vector<unsigned char> raw(samples * bytes_per_sample);
    in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
    if (static_cast<size_t>(in.gcount()) != raw.size()) {
        return false;
    }
    out->rgb.resize(samples);
    for (size_t i = 0; i < samples; ++i) {
        long value = bytes_per_sample == 2 ? raw[2 * i] * 256L + raw[2 * i + 1] : raw[i];
        out->rgb[i] = static_cast<unsigned char>((value * 255 + maxval / 2) / maxval);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: window-compare CAPTURE.ppm EXPECTED.ppm [DIFF.ppm]\n";
        return 2;
    }
    image capture;
    image expected;
    if (!read_ppm(argv[1], &capture) || !read_ppm(argv[2], &expected)) {
        std::cerr << "window-compare: cannot read the images\n";
        return 2;
    }
    if (expected.width != 320 || expected.height != 200) {
        std::cerr << "window-compare: the expected screen is not 320x200\n";
        return 2;
    }
    // The 4:3 area: whole pixels, as wide or as tall as the window, centred.
    double area_w = capture.width;
    double area_h = capture.height;
    if (capture.width * 3 >= capture.height * 4) {
        area_w = std::round(capture.height * 4.0 / 3.0);
    } else {
        area_h = std::round(capture.width * 3.0 / 4.0);
    }
    double left = std::floor((capture.width - area_w) / 2.0);
    double top = std::floor((capture.height - area_h) / 2.0);

    std::vector<unsigned char> diff(expected.rgb);
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            int cx = static_cast<int>(left + (x + 0.5) * area_w / 320.0);
            int cy = static_cast<int>(top + (y + 0.5) * area_h / 200.0);
            const unsigned char* got =
                &capture.rgb[(static_cast<size_t>(cy) * capture.width + cx) * 3];
            const unsigned char* want = &expected.rgb[(static_cast<size_t>(y) * 320 + x) * 3];
            bool same = true;
            for (int c = 0; c < 3; ++c) {
                same = same && std::abs(got[c] - want[c]) <= 2;
            }
            if (!same) {
                if (wrong < 5) {
                    std::printf("pixel (%d, %d): window %02x%02x%02x, expected %02x%02x%02x\n", x,
                                y, got[0], got[1], got[2], want[0], want[1], want[2]);
                }
                ++wrong;
                unsigned char* mark = &diff[(static_cast<size_t>(y) * 320 + x) * 3];
                mark[0] = 255;
                mark[1] = 0;
                mark[2] = 255;
            }
        }
    }
    if (argc == 4 && wrong != 0) {
        std::ofstream out(argv[3], std::ios::binary);
        out << "P6\n320 200\n255\n";
        out.write(reinterpret_cast<const char*>(diff.data()),
                  static_cast<std::streamsize>(diff.size()));
    }
    std::printf("%d of 64000 pixels differ\n", wrong);
    return wrong == 0 ? 0 : 1;
}
