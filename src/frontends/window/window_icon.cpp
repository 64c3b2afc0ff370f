// The icon: a rounded dark tile with a white 9x9 board on it; thick lines
// part the 3x3 boxes, and a handful of cells hold a coloured mark, the way
// a puzzle in progress looks from afar.
//
// Small icons are not shrunk from the large one, which would blur every
// line: the design is drawn anew on the pixel grid of each of a few sizes,
// its cells and lines whole pixels wide. Other sizes take the largest of
// those that divides them, each pixel repeated; only a size that none
// divides is averaged down from the largest.
#include "window_icon.h"

namespace {

constexpr uint32_t TILE = 0xFF1E2B4Cu;
constexpr uint32_t PAPER = 0xFFF4F1E8u;
constexpr uint32_t THIN = 0xFF9AA3B5u;
constexpr uint32_t GIVEN = 0xFF1E2B4Cu;
constexpr uint32_t ENTRY = 0xFFE0702Au;

// The design on one pixel grid: cells `cell` pixels square, `thin` lines
// inside a box, `thick` lines between boxes and at the border, the board
// centred `margin` pixels from the tile's edge, corners rounded by
// `radius`. A marked cell shows its colour on its middle, `inset` pixels
// in from each side.
struct icon_grid {
    int size;
    int cell;
    int thin;
    int thick;
    int margin;
    int radius;
    int inset;
};

// Largest first; the largest is the window's own.
constexpr icon_grid GRIDS[] = {
    {WINDOW_ICON_SIZE, 4, 1, 2, 7, 8, 1},
    {32, 2, 1, 1, 2, 4, 0},
    {24, 2, 0, 1, 1, 3, 0},
    {16, 1, 0, 1, 1, 2, 0},
};

// Marked cells: row by row, '.' empty, 'g' a given, 'e' an entry.
const char* const MARKS[9] = {
    "g..e..g..", ".g....e.g", "..e.g....", "e...g..e.", "..g...g..",
    ".e..g...e", "....g.e..", "g.e....g.", "..g..e..g",
};

int box_width(const icon_grid& grid) {
    return 3 * grid.cell + 2 * grid.thin + grid.thick;
}

int cell_start(const icon_grid& grid, int cell) {
    return grid.margin + grid.thick + (cell / 3) * box_width(grid) +
           (cell % 3) * (grid.cell + grid.thin);
}

bool outside_rounded_tile(const icon_grid& grid, int x, int y) {
    const int r = grid.radius;
    const int far = grid.size - 1 - r;
    int cx = x < r ? r - x : (x > far ? x - far : 0);
    int cy = y < r ? r - y : (y > far ? y - far : 0);
    return cx * cx + cy * cy > r * r;
}

// The colour of the cell under (x, y), or 0 when it is on a line.
uint32_t cell_pixel(const icon_grid& grid, int x, int y) {
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            int dx = x - cell_start(grid, column);
            int dy = y - cell_start(grid, row);
            if (dx < 0 || dx >= grid.cell || dy < 0 || dy >= grid.cell) {
                continue;
            }
            char mark = MARKS[row][column];
            int last = grid.cell - 1 - grid.inset;
            bool middle = dx >= grid.inset && dx <= last && dy >= grid.inset && dy <= last;
            if (middle && mark != '.') {
                return mark == 'g' ? GIVEN : ENTRY;
            }
            return PAPER;
        }
    }
    return 0;
}

// The design's colour at one pixel (0..size-1 each way) of a grid.
uint32_t grid_pixel(const icon_grid& grid, int x, int y) {
    if (outside_rounded_tile(grid, x, y)) {
        return 0x00000000u;
    }
    const int first = grid.margin;
    const int last = cell_start(grid, 8) + grid.cell + grid.thick;
    if (x < first || x >= last || y < first || y >= last) {
        return TILE;
    }
    uint32_t cell = cell_pixel(grid, x, y);
    if (cell != 0) {
        return cell;
    }
    for (int box = 0; box <= 3; ++box) {
        int at = first + box * box_width(grid);
        if ((x >= at && x < at + grid.thick) || (y >= at && y < at + grid.thick)) {
            return GIVEN;
        }
    }
    return THIN;
}

// Averages a 4x4 grid of points of the largest design into each pixel
// (colours weighted by their opacity).
void draw_averaged(uint32_t* pixels, int size) {
    constexpr int SAMPLES = 4;
    const icon_grid& grid = GRIDS[0];
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint32_t sum[4] = {0, 0, 0, 0}; // alpha, then red, green, blue times alpha
            for (int sy = 0; sy < SAMPLES; ++sy) {
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    int u = (x * SAMPLES + sx) * grid.size / (size * SAMPLES);
                    int v = (y * SAMPLES + sy) * grid.size / (size * SAMPLES);
                    uint32_t colour = grid_pixel(grid, u, v);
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

// The largest grid whose size divides size, or null.
const icon_grid* grid_dividing(int size) {
    for (const icon_grid& grid : GRIDS) {
        if (size % grid.size == 0) {
            return &grid;
        }
    }
    return nullptr;
}

} // namespace

int window_icon_grid_for(int size) {
    const icon_grid* grid = grid_dividing(size);
    return grid != nullptr ? grid->size : 0;
}

void window_icon_draw(uint32_t* pixels, int size) {
    const icon_grid* grid = grid_dividing(size);
    if (grid == nullptr) {
        draw_averaged(pixels, size);
        return;
    }
    int factor = size / grid->size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            pixels[y * size + x] = grid_pixel(*grid, x / factor, y / factor);
        }
    }
}
