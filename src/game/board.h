// The board record: the whole state of one game, and every change the
// player can make to it.
//
// The model never draws. Each change leaves a mark (CELL_DIRTY on a cell, a
// bit of selector_dirty for a digit button) that the board view redraws and
// clears. Cells are stored column by column: index = column * 9 + row.
#pragma once

#include <cstdint>

// Flags of a cell in game_board::cell_flags.
constexpr uint16_t CELL_NOTES_MASK = 0x01FF; // bit d-1: pencil note for digit d
constexpr uint16_t CELL_GIVEN = 0x0200;      // the digit belongs to the puzzle
constexpr uint16_t CELL_DIRTY = 0x0400;      // the cell must be redrawn

struct game_board {
    uint8_t cells[81];       // digit by cell index (column * 9 + row), 0 when empty
    uint16_t cell_flags[81]; // CELL_* by cell index
    int16_t selected_digit;  // digit a left click puts in: 0 for none, else 1..9
    uint16_t selector_dirty; // bit d-1: the button of digit d must be redrawn
};

// Cell index of a column and row (each 0..8).
inline int board_index(int16_t column, int16_t row) {
    return column * 9 + row;
}

// Loaders, before filling: everything zero, then all nine buttons marked.
// No cell is marked; the loaders mark the 81 cells they fill.
void board_reset(game_board* board);

// The C key: empties every cell that is not given, removes every note (also
// on given cells) and marks all 81 cells. The selection stays.
void board_clear_game(game_board* board);

// After a text box covered the grid: marks all 81 cells, nothing else.
void board_mark_all_dirty(game_board* board);

// Keys 1..9 and a click on a digit button: selects digit (1..9) and marks
// the buttons of the old and the new selection.
void board_select_digit(game_board* board, int16_t digit);

// The SPACE key: selects the next digit (none -> 1, 9 -> 1) and marks the
// buttons of the old and the new selection.
void board_next_digit(game_board* board);

// Left click on a cell (column, row 0..8): puts the selected digit in (0
// empties it), notes untouched. Answers 0 for a given cell, which is left
// exactly as it was, else 1.
int16_t board_put_digit(game_board* board, int16_t column, int16_t row);

// Right click on a cell: erases its digit, or with an empty cell toggles the
// note of the selected digit (nothing when none is selected). Answers 0 for
// a given cell, left exactly as it was, else 1 with the cell marked.
int16_t board_erase_or_note(game_board* board, int16_t column, int16_t row);

// 1 when every row, column and box holds the
// digits 1..9 once each, else 0. Flags are not looked at; changes nothing.
int16_t board_is_solved(const game_board* board);
