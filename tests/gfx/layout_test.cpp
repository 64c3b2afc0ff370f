// Hit areas against the frames: which digit button and which cell a click
// at a screen pixel lands on, from a table, with no machine behind it.
#include "gfx/layout.h"

#include <gtest/gtest.h>

namespace {

// The cell a click lands on, or (-1, -1).
void cell_at(int16_t x, int16_t y, int* column, int* row) {
    *column = -1;
    *row = -1;
    for (int16_t c = 0; c < 9; ++c) {
        for (int16_t r = 0; r < 9; ++r) {
            if (layout_cell_hit(c, r, x, y)) {
                EXPECT_EQ(*column, -1) << "two cells take (" << x << ", " << y << ")";
                *column = c;
                *row = r;
            }
        }
    }
}

TEST(Layout, ButtonHitAreas) {
    struct hit {
        int16_t x, y, digit;
    };
    const hit cases[] = {
        {36, 12, 1}, {54, 28, 1}, {35, 20, 0},  {55, 20, 0},  {45, 11, 0},  {45, 29, 0},
        {45, 31, 0}, {45, 32, 2}, {45, 188, 9}, {45, 189, 0}, {36, 172, 9}, {100, 20, 0},
    };
    for (const hit& c : cases) {
        EXPECT_EQ(layout_button_at(c.x, c.y), c.digit) << "(" << c.x << ", " << c.y << ")";
    }
}

TEST(Layout, CellHitAreas) {
    struct hit {
        int16_t x, y;
        int column, row;
    };
    const hit cases[] = {
        {91, 18, 0, 0},    {111, 35, 0, 0},    {112, 18, 1, 0},    {111, 36, 0, 1},
        {90, 18, -1, -1},  {91, 17, -1, -1},   {154, 50, -1, -1},  {218, 50, -1, -1},
        {100, 72, -1, -1}, {100, 127, -1, -1}, {155, 73, 3, 3},    {280, 180, 8, 8},
        {281, 181, 8, 8},  {282, 180, -1, -1}, {280, 182, -1, -1}, {176, 95, 4, 4},
        {175, 95, 3, 4},
    };
    for (const hit& c : cases) {
        int column = 0;
        int row = 0;
        cell_at(c.x, c.y, &column, &row);
        EXPECT_EQ(column, c.column) << "(" << c.x << ", " << c.y << ")";
        EXPECT_EQ(row, c.row) << "(" << c.x << ", " << c.y << ")";
    }
}

TEST(Layout, EveryPixelOfTheGridBelongsToAtMostOneCell) {
    int taken = 0;
    for (int16_t y = 10; y <= 190; ++y) {
        for (int16_t x = 80; x <= 290; ++x) {
            int column = 0;
            int row = 0;
            cell_at(x, y, &column, &row);
            taken += column >= 0 ? 1 : 0;
        }
    }
    // 81 cells of 21 x 18 pixels each.
    EXPECT_EQ(taken, 81 * 21 * 18);
}

} // namespace
