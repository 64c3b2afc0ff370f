// The board view: the 9x9 grid and the column of digit buttons on screen.
//
// draw_board is the only code that draws the board. It is incremental: it
// redraws exactly the cells and buttons the model has marked, clears their
// marks, and brings the result to the display. The frame geometry is shared
// with the hit tests of the player commands, so what is clicked is what is
// drawn.
#pragma once

#include <cstdint>

struct game_board;
struct video_surface;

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

// Game loop, at start-up and after every input that changed the board:
// redraws the marked cells (column by column) and digit buttons and clears
// their marks; then, with an off-screen buffer, waits for the vertical
// retrace and flips the whole buffer, even when nothing was marked. Colours
// follow the surface's mode (VGA palette indices, or CGA colours 0..3).
// Makes exactly one mouse_hide and one mouse_show, so the cursor is shown
// afterwards exactly when it was before. Nothing else of the board changes.
void draw_board(video_surface* surface, game_board* board);
