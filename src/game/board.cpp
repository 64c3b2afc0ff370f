// The board record and its rules: the player's changes and the solved test.
#include "game/board.h"

#include <cstring>

void board_reset(game_board* board) {
    memset(board, 0, sizeof *board);
    // 0x1FF sets bits 0..8, marking all nine buttons; memset already cleared every cell flag, so
    // no cell is marked here.
    board->selector_dirty = 0x1FF;
}

void board_clear_game(game_board* board) {
    for (int i = 0; i < 81; ++i) {
        // Keeping only CELL_GIVEN drops the cell's notes and any old mark before the mark is set
        // again below.
        uint16_t given = board->cell_flags[i] & CELL_GIVEN;
        if (!given) {
            board->cells[i] = 0;
        }
        board->cell_flags[i] = given | CELL_DIRTY;
    }
}

void board_mark_all_dirty(game_board* board) {
    for (int i = 0; i < 81; ++i) {
        board->cell_flags[i] |= CELL_DIRTY;
    }
}

namespace {

// Marks the button of the selected digit, if any.
void mark_selected_button(game_board* board) {
    if (board->selected_digit > 0) {
        // Digit d maps to bit d-1; for example, digit 3 sets 0x004. With no selection (0), nothing
        // is marked.
        board->selector_dirty |= static_cast<uint16_t>(1u << (board->selected_digit - 1));
    }
}

} // namespace

void board_select_digit(game_board* board, int16_t digit) {
    // Marking before and after the change lets the view redraw both the old and the new button.
    mark_selected_button(board);
    board->selected_digit = digit;
    mark_selected_button(board);
}

void board_next_digit(game_board* board) {
    mark_selected_button(board);
    int16_t next = static_cast<int16_t>(board->selected_digit + 1);
    // Both 9 and no selection wrap to 1: 9 + 1 = 10 becomes 1, and 0 + 1 = 1.
    board->selected_digit = next > 9 ? 1 : next;
    mark_selected_button(board);
}

int16_t board_put_digit(game_board* board, int16_t column, int16_t row) {
    int i = board_index(column, row);
    if (board->cell_flags[i] & CELL_GIVEN) {
        return 0;
    }
    board->cell_flags[i] |= CELL_DIRTY;
    board->cells[i] = static_cast<uint8_t>(board->selected_digit);
    return 1;
}

int16_t board_erase_or_note(game_board* board, int16_t column, int16_t row) {
    int i = board_index(column, row);
    if (board->cell_flags[i] & CELL_GIVEN) {
        return 0;
    }
    board->cell_flags[i] |= CELL_DIRTY;
    if (board->cells[i] != 0) {
        board->cells[i] = 0; // the notes stay and show again
    } else if (board->selected_digit > 0) {
        // XOR toggles note bit d-1 (digit 5 flips 0x010); the shift stays below 9, so CELL_GIVEN
        // and CELL_DIRTY are untouched.
        board->cell_flags[i] ^= static_cast<uint16_t>(1u << (board->selected_digit - 1));
    }
    return 1;
}

namespace {

// A group is complete when its nine digits set exactly bits 1..9: an empty
// cell sets bit 0 and a repeated digit leaves one of 1..9 clear.
bool group_complete(const game_board* board, const int cells[9]) {
    uint16_t mask = 0;
    for (int k = 0; k < 9; ++k) {
        // An empty cell sets bit 0, so the mask cannot equal 0x3FE; the & 15 keeps the shift below
        // 16.
        mask |= static_cast<uint16_t>(1u << (board->cells[cells[k]] & 15));
    }
    return mask == 0x3FE;
}

} // namespace

int16_t board_is_solved(const game_board* board) {
    int group[9];
    for (int k = 0; k < 9; ++k) {
        for (int j = 0; j < 9; ++j) {
            // This pass gathers row k; the one below gathers column k.
            group[j] = board_index(static_cast<int16_t>(j), static_cast<int16_t>(k));
        }
        if (!group_complete(board, group)) {
            return 0;
        }
        for (int j = 0; j < 9; ++j) {
            group[j] = board_index(static_cast<int16_t>(k), static_cast<int16_t>(j));
        }
        if (!group_complete(board, group)) {
            return 0;
        }
    }
    for (int box_row = 0; box_row < 3; ++box_row) {
        for (int box_column = 0; box_column < 3; ++box_column) {
            for (int j = 0; j < 9; ++j) {
                // j % 3 picks the column and j / 3 the row inside the box; for box_row 1,
                // box_column 2 and j 4, the cell is column 7, row 4.
                group[j] = board_index(static_cast<int16_t>(box_column * 3 + j % 3),
                                       static_cast<int16_t>(box_row * 3 + j / 3));
            }
            if (!group_complete(board, group)) {
                return 0;
            }
        }
    }
    return 1;
}
