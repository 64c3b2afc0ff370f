// Where the board's pieces lie on the 320x200 screen: the frames that the
// board view draws and the hit areas that clicks are tested against, in one
// place so that what is clicked is what is drawn. Pure arithmetic: nothing
// here touches the machine.
#pragma once

#include <cstdint>

// Cell frames: the cell in column c, row r (0..8) is framed by a 22 x 19
// rectangle at (cell_frame_x(c), cell_frame_y(r)). Neighbours in a box share
// a frame line; one extra pixel per box to the left or above makes the box
// borders 2 pixels thick. The grid covers x 90..281, y 17..181.
constexpr int16_t CELL_FRAME_WIDTH = 22;
constexpr int16_t CELL_FRAME_HEIGHT = 19;
constexpr int16_t cell_frame_x(int16_t column) {
    return static_cast<int16_t>(90 + 21 * column + column / 3);
}
constexpr int16_t cell_frame_y(int16_t row) {
    return static_cast<int16_t>(17 + 18 * row + row / 3);
}

// Digit buttons: the button of digit k + 1 (k 0..8) is framed by a 20 x 17
// rectangle at (BUTTON_FRAME_X, button_frame_y(k)), with three background
// rows between buttons; the column covers x 35..54, y 11..187.
constexpr int16_t BUTTON_FRAME_X = 35;
constexpr int16_t BUTTON_FRAME_WIDTH = 20;
constexpr int16_t BUTTON_FRAME_HEIGHT = 17;
constexpr int16_t button_frame_y(int16_t k) {
    return static_cast<int16_t>(11 + 20 * k);
}

// The digit (1..9) whose button takes a click at screen pixel (x, y), or 0.
// A button's hit area leaves out its frame's left column and top row and
// takes in the background row just below it: x 36..54, y 20k+12..20k+28.
constexpr int16_t layout_button_at(int16_t x, int16_t y) {
    if (x <= BUTTON_FRAME_X || x >= BUTTON_FRAME_X + BUTTON_FRAME_WIDTH) {
        return 0;
    }
    for (int16_t k = 0; k < 9; ++k) {
        int16_t top = button_frame_y(k);
        if (top < y && y < top + 18) {
            return static_cast<int16_t>(k + 1);
        }
    }
    return 0;
}

// Whether the cell at (column, row) takes a click at (x, y). A cell's hit
// area is its frame without the left column and top row, so cells of a box
// meet without gap or overlap and the doubled lines between boxes (x 154
// and 218, y 72 and 127) belong to no cell.
constexpr bool layout_cell_hit(int16_t column, int16_t row, int16_t x, int16_t y) {
    int16_t x0 = cell_frame_x(column);
    int16_t y0 = cell_frame_y(row);
    return x0 < x && x < x0 + CELL_FRAME_WIDTH && y0 < y && y < y0 + CELL_FRAME_HEIGHT;
}
