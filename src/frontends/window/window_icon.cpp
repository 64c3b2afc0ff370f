// The icon: a rounded dark tile with a white 9x9 board on it; thick lines
// part the 3x3 boxes, and a handful of cells hold a coloured mark, the way
// a puzzle in progress looks from afar.
#include "window_icon.h"

namespace {

constexpr uint32_t TILE = 0xFF1E2B4Cu;
constexpr uint32_t PAPER = 0xFFF4F1E8u;
constexpr uint32_t THIN = 0xFF9AA3B5u;
constexpr uint32_t GIVEN = 0xFF1E2B4Cu;
constexpr uint32_t ENTRY = 0xFFE0702Au;

// Where each of the 9 cells starts along one axis: 4-pixel cells, 1-pixel
// lines inside a box and 2-pixel lines between boxes and at the border; the
// board is 50 pixels wide, centred.
constexpr int CELL = 4;
constexpr int BOX = 3 * CELL + 2 + 2;
constexpr int BORDER = 7;

int cell_start(int cell) {
    return BORDER + 2 + (cell / 3) * BOX + (cell % 3) * (CELL + 1);
}

// Marked cells: row by row, '.' empty, 'g' a given, 'e' an entry.
const char* const MARKS[9] = {
    "g..e..g..", ".g....e.g", "..e.g....", "e...g..e.", "..g...g..",
    ".e..g...e", "....g.e..", "g.e....g.", "..g..e..g",
};

// The design's colour at one of its own pixels (0..63 each way).
uint32_t design_pixel(int x, int y) {
    const int size = WINDOW_ICON_SIZE;
    // A tile with corners rounded by a radius of 8 pixels.
    int cx = x < 8 ? 8 - x : (x > size - 9 ? x - (size - 9) : 0);
    int cy = y < 8 ? 8 - y : (y > size - 9 ? y - (size - 9) : 0);
    if (cx * cx + cy * cy > 64) {
        return 0x00000000u;
    }
    const int first = BORDER;
    const int last = cell_start(8) + CELL + 2;
    if (x < first || x >= last || y < first || y >= last) {
        return TILE;
    }
    // The cells lie between the lines; thick lines part the boxes.
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            int dx = x - cell_start(column);
            int dy = y - cell_start(row);
            if (dx < 0 || dx >= CELL || dy < 0 || dy >= CELL) {
                continue;
            }
            char mark = MARKS[row][column];
            bool dot = dx >= 1 && dx <= 2 && dy >= 1 && dy <= 2;
            if (dot && mark != '.') {
                return mark == 'g' ? GIVEN : ENTRY;
            }
            return PAPER;
        }
    }
    for (int box = 0; box <= 3; ++box) {
        int at = first + box * BOX;
        if (x == at || x == at + 1 || y == at || y == at + 1) {
            return GIVEN;
        }
    }
    return THIN;
}

} // namespace

void window_icon_draw(uint32_t* pixels, int size) {
    // Each pixel averages a 4x4 grid of points of the design (colours
    // weighted by their opacity): exact at 64 and its multiples, smooth
    // below.
    constexpr int SAMPLES = 4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint32_t sum[4] = {0, 0, 0, 0}; // alpha, then red, green, blue times alpha
            for (int sy = 0; sy < SAMPLES; ++sy) {
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    int u = (x * SAMPLES + sx) * WINDOW_ICON_SIZE / (size * SAMPLES);
                    int v = (y * SAMPLES + sy) * WINDOW_ICON_SIZE / (size * SAMPLES);
                    uint32_t colour = design_pixel(u, v);
                    uint32_t alpha = colour >> 24;
                    sum[0] += alpha;
                    for (int c = 1; c < 4; ++c) {
                        sum[c] += ((colour >> (24 - 8 * c)) & 0xFFu) * alpha;
                    }
                }
            }
            uint32_t pixel = (sum[0] / (SAMPLES * SAMPLES)) << 24;
            for (int c = 1; c < 4 && sum[0] > 0; ++c) {
                pixel |= ((sum[c] + sum[0] / 2) / sum[0]) << (24 - 8 * c);
            }
            pixels[y * size + x] = pixel;
        }
    }
}
