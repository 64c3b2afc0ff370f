// The board view: the 9x9 grid and the column of digit buttons on screen.
//
// draw_board is the only code that draws the board. It is incremental: it
// redraws exactly the cells and buttons the model has marked, clears their
// marks, and brings the result to the display. Where things lie is
// gfx/layout.h.
#pragma once

#include <cstdint>

#include "gfx/layout.h"

struct game_board;
struct video_surface;

// Redraws the marked cells (column by column) and digit buttons and clears
// their marks; then, with an off-screen buffer, waits for the vertical
// retrace and flips the whole buffer, even when nothing was marked. Colours
// follow the surface's mode (VGA palette indices, or CGA colours 0..3).
// Makes exactly one mouse_hide and one mouse_show, so the cursor is shown
// afterwards exactly when it was before. Nothing else of the board changes.
void draw_board(video_surface* surface, game_board* board);
