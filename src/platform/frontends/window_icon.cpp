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

} // namespace

void window_icon_draw(uint32_t* pixels) {
    const int size = WINDOW_ICON_SIZE;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // A tile with corners rounded by a radius of 8 pixels.
            int cx = x < 8 ? 8 - x : (x > size - 9 ? x - (size - 9) : 0);
            int cy = y < 8 ? 8 - y : (y > size - 9 ? y - (size - 9) : 0);
            bool inside = cx * cx + cy * cy <= 64;
            pixels[y * size + x] = inside ? TILE : 0x00000000u;
        }
    }
    // The board: thick dark lines first, then the cells on top.
    int first = BORDER;
    int last = cell_start(8) + CELL + 2;
    for (int y = first; y < last; ++y) {
        for (int x = first; x < last; ++x) {
            pixels[y * size + x] = THIN;
        }
    }
    for (int box = 0; box <= 3; ++box) {
        int at = first + box * BOX;
        for (int t = 0; t < 2; ++t) {
            for (int i = first; i < last; ++i) {
                pixels[i * size + at + t] = GIVEN;
                pixels[(at + t) * size + i] = GIVEN;
            }
        }
    }
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            char mark = MARKS[row][column];
            for (int y = 0; y < CELL; ++y) {
                for (int x = 0; x < CELL; ++x) {
                    uint32_t colour = PAPER;
                    bool dot = x >= 1 && x <= 2 && y >= 1 && y <= 2;
                    if (dot && mark == 'g') {
                        colour = GIVEN;
                    } else if (dot && mark == 'e') {
                        colour = ENTRY;
                    }
                    pixels[(cell_start(row) + y) * size + cell_start(column) + x] = colour;
                }
            }
        }
    }
}
