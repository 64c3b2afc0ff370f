// The player commands: where the game loop hands over a mouse click or a
// key.
//
// Each entry point decides whether the input is its own, carries the
// command out through the board operations and the game files, and answers
// 1 when it took the input, 0 when it did not. Neither draws the board: the
// board operations mark what changed, and the two commands that write a
// text box over the grid (help, save) mark every cell afterwards so the
// game loop's next draw_board paints over the box.
#pragma once

#include <cstdint>

struct game_board;

// A button release: button is 0 (none), BUTTON_LEFT or
// BUTTON_RIGHT; x, y are screen pixels (x already halved from the mouse
// driver's 0..639). A left click on a digit button selects that digit; a
// left click on a cell puts the selected digit in, a right click erases its
// digit or toggles a note. Answers 0, changing nothing, for no button, a
// given cell, or a point outside every button and cell (a right click on a
// digit button included).
int16_t handle_click(game_board* board, int16_t button, int16_t x, int16_t y);

// A key code (KEY_NONE included): SPACE and 1..9 select, C
// clears, N loads a new puzzle from library_path, F1 shows the help box and
// waits for a key or click (which is consumed), F5 saves and F7 loads
// "ninegrid.sav" in the program's directory. For F5/F7 the file name is put
// into path_buffer at directory_length, replacing whatever name was there.
// F5 shows "GAME SAVED" (or "SAVE FAILED") for about a second, by the DOS
// clock, yielding the processor while it waits. Answers 1 for these keys
// (whatever the files did), 0 for every other key, ESC included.
int16_t handle_key(game_board* board, int16_t key, const char* library_path, char* path_buffer,
                   int16_t directory_length);
