// The VGA BIOS's default 256-colour DAC palette, computed rather than
// stored.
//
// Layout of the palette as the BIOS loads it for mode 13h:
//   0..15    the sixteen standard colours (as in the EGA/text modes),
//   16..31   a ramp of greys from black to white,
//   32..247  nine rings of 24 hues: three intensities (full, dim, dark) by
//            three saturations (strong, medium, pale), each ring running
//            blue, magenta, red, yellow, green, cyan and back to blue,
//   248..255 black.
// All values are 6-bit DAC intensities.
#include "platform/machine/machine_internal.h"

#include <cstring>

namespace {

void set(uint8_t dac[768], int index, int red, int green, int blue) {
    dac[index * 3 + 0] = static_cast<uint8_t>(red);
    dac[index * 3 + 1] = static_cast<uint8_t>(green);
    dac[index * 3 + 2] = static_cast<uint8_t>(blue);
}

// Standard colour i: bit 2 red, bit 1 green, bit 0 blue at two thirds, bit 3
// adds one third to all three. Colour 6 is brown, not dark yellow: monitors
// of the time halved its green, and the adapters kept doing it.
void standard_colours(uint8_t dac[768]) {
    for (int i = 0; i < 16; ++i) {
        int bright = (i & 8) ? 21 : 0;
        int red = ((i & 4) ? 42 : 0) + bright;
        int green = ((i & 2) ? 42 : 0) + bright;
        int blue = ((i & 1) ? 42 : 0) + bright;
        if (i == 6) {
            green = 21;
        }
        set(dac, i, red, green, blue);
    }
}

// Sixteen greys from 0 to 63, closer together in the dark end where the eye
// tells them apart more easily. The steps are the BIOS's own, which follow
// no formula: a program that leaves the palette alone must see these.
void grey_ramp(uint8_t dac[768]) {
    const uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) {
        set(dac, 16 + i, greys[i], greys[i], greys[i]);
    }
}

// One ring of 24 hues between a floor and a top intensity. Level k (0..4)
// is floor + (top - floor) * k / 4, rounded with halves going down.
void hue_ring(uint8_t dac[768], int first, int top, int floor) {
    int level[5];
    for (int k = 0; k < 5; ++k) {
        level[k] = floor + ((top - floor) * k + 1) / 4;
    }
    for (int h = 0; h < 24; ++h) {
        int step = h % 4;
        int up = level[step];       // a component rising from floor to top
        int down = level[4 - step]; // a component falling from top to floor
        int lo = level[0];
        int hi = level[4];
        switch (h / 4) {
        case 0:
            set(dac, first + h, up, lo, hi);
            break; // blue to magenta
        case 1:
            set(dac, first + h, hi, lo, down);
            break; // magenta to red
        case 2:
            set(dac, first + h, hi, up, lo);
            break; // red to yellow
        case 3:
            set(dac, first + h, down, hi, lo);
            break; // yellow to green
        case 4:
            set(dac, first + h, lo, hi, up);
            break; // green to cyan
        default:
            set(dac, first + h, lo, down, hi);
            break; // cyan to blue
        }
    }
}

} // namespace

void machine_palette_default(uint8_t dac[768]) {
    std::memset(dac, 0, 768);
    standard_colours(dac);
    grey_ramp(dac);
    const int tops[3] = {63, 28, 16};
    int first = 32;
    for (int top : tops) {
        // Strong, medium and pale: the floor at 0, at half and at five
        // sevenths of the top.
        const int floors[3] = {0, top / 2, top * 5 / 7};
        for (int floor : floors) {
            hue_ring(dac, first, top, floor);
            first += 24;
        }
    }
    // 248..255 stay black.
}
