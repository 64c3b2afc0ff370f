// Player commands: hit tests for clicks, the key table, and the three
// commands with more to them than one board operation (help box, save,
// load).
//
// Text boxes are printed straight onto the screen at fixed character
// positions over the grid, each line padded to the box's width so the box
// is a solid block.
#include "app/commands.h"

#include "files/library.h"
#include "files/paths.h"
#include "files/savegame.h"
#include "game/board.h"
#include "gfx/layout.h"
#include "gfx/screen_text.h"
#include "input/clock.h"
#include "input/idle.h"
#include "input/keyboard.h"
#include "input/mouse.h"

namespace {

constexpr const char* SAVE_FILE_NAME = "ninegrid.sav";

constexpr int16_t HELP_FIRST_ROW = 3;
constexpr int16_t HELP_COLUMN = 12;
constexpr const char* HELP_LINES[] = {
    "----------------[HELP]-", //
    "                       ", //
    " Left click:           ", //
    "  select a digit       ", //
    "                       ", //
    " Right click:          ", //
    "  erase or put a note  ", //
    "                       ", //
    " Keyb:                 ", //
    "  1-9   Select digit   ", //
    "  SPACE Next digit     ", //
    "  C     Clear game     ", //
    "  N     New game       ", //
    "  F1    Help           ", //
    "  F5/F7 Save/Load      ", //
    "  ESC   Quit           ", //
    "                       ", //
    "-----------------------", //
};

// A save that did not reach the disk must not look like one that did.
// Same width as the other line, so the box stays a solid block.
constexpr const char* MESSAGE_SAVED = "  GAME SAVED  ";
constexpr const char* MESSAGE_SAVE_FAILED = "  SAVE FAILED ";

void show_help(game_board* board) {
    print_box(HELP_FIRST_ROW, HELP_COLUMN, HELP_LINES,
              static_cast<int16_t>(sizeof HELP_LINES / sizeof HELP_LINES[0]));
    board_mark_all_dirty(board);
    wait_for_input();
}

void save(game_board* board, char* path_buffer, int16_t directory_length) {
    path_append(path_buffer, directory_length, SAVE_FILE_NAME);
    bool saved = save_game(board, path_buffer) == 0;
    print_message_box(saved ? MESSAGE_SAVED : MESSAGE_SAVE_FAILED);
    board_mark_all_dirty(board);
    clock_pause_one_second();
}

} // namespace

int16_t handle_click(game_board* board, int16_t button, int16_t x, int16_t y) {
    if (button != BUTTON_LEFT && button != BUTTON_RIGHT) {
        return 0;
    }
    if (button == BUTTON_LEFT) {
        int16_t digit = layout_button_at(x, y);
        if (digit != 0) {
            board_select_digit(board, digit);
            return 1;
        }
    }
    for (int16_t column = 0; column < 9; ++column) {
        for (int16_t row = 0; row < 9; ++row) {
            if (!layout_cell_hit(column, row, x, y)) {
                continue;
            }
            if (board->cell_flags[board_index(column, row)] & CELL_GIVEN) {
                return 0;
            }
            if (button == BUTTON_LEFT) {
                return board_put_digit(board, column, row);
            }
            return board_erase_or_note(board, column, row);
        }
    }
    return 0;
}

int16_t handle_key(game_board* board, int16_t key, const char* library_path, char* path_buffer,
                   int16_t directory_length) {
    if (key >= '1' && key <= '9') {
        board_select_digit(board, static_cast<int16_t>(key - '0'));
        return 1;
    }
    switch (key) {
    case ' ':
        board_next_digit(board);
        return 1;
    case 'C':
    case 'c':
        board_clear_game(board);
        return 1;
    case 'N':
    case 'n':
        // A library that cannot be read leaves the game as it is.
        load_random_puzzle(board, library_path);
        return 1;
    case KEY_F1:
        show_help(board);
        return 1;
    case KEY_F5:
        save(board, path_buffer, directory_length);
        return 1;
    case KEY_F7:
        // Without a saved game the board stays untouched.
        path_append(path_buffer, directory_length, SAVE_FILE_NAME);
        load_game(board, path_buffer);
        return 1;
    default:
        return 0;
    }
}
