// Player commands: hit tests for clicks, the key table, and the three
// commands with more to them than one board operation (help box, save,
// load).
//
// Text boxes are printed straight onto the screen at fixed character
// positions over the grid, between mouse_hide and mouse_show, each line
// padded to the box's width so the box is a solid block.
#include "game/commands.h"

#include "app/startup.h"
#include "files/library.h"
#include "files/savegame.h"
#include "game/board.h"
#include "gfx/board_view.h"
#include "input/idle.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/text.h"
#include "platform/pc.h"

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

constexpr int16_t MESSAGE_ROW = 10;
constexpr int16_t MESSAGE_COLUMN = 16;
constexpr const char* MESSAGE_BLANK = "              ";
constexpr const char* MESSAGE_SAVED = "  GAME SAVED  ";
// A save that did not reach the disk must not look like one that did.
// Same width as the other lines, so the box stays a solid block.
constexpr const char* MESSAGE_SAVE_FAILED = "  SAVE FAILED ";

// A digit button's hit area leaves out its frame's left column and top row
// and takes in the background row just below it: x 36..54, y 20k+12..20k+28.
int16_t digit_button_at(int16_t y) {
    for (int16_t k = 0; k < 9; ++k) {
        int16_t top = button_frame_y(k);
        if (top < y && y < top + 18) {
            return static_cast<int16_t>(k + 1);
        }
    }
    return 0;
}

// A cell's hit area is its frame without the left column and top row, so
// cells of a box meet without gap or overlap and the doubled lines between
// boxes (x 154 and 218, y 72 and 127) belong to no cell.
bool cell_hit(int16_t column, int16_t row, int16_t x, int16_t y) {
    int16_t x0 = cell_frame_x(column);
    int16_t y0 = cell_frame_y(row);
    return x0 < x && x < x0 + CELL_FRAME_WIDTH && y0 < y && y < y0 + CELL_FRAME_HEIGHT;
}

struct clock_reading {
    uint8_t second;
    uint8_t hundredths;
};

clock_reading read_dos_clock() {
    pc_regs regs = {};
    regs.ax = pc_word(0x2C, 0);
    pc_int21(&regs);
    return {pc_high(regs.dx), pc_low(regs.dx)};
}

// About one second by the DOS clock: wait for the second to change, then for
// the hundredths to reach where they started (capped at 90, so the second
// half cannot miss its mark). Input typed meanwhile stays queued.
void pause_one_second() {
    clock_reading start = read_dos_clock();
    uint8_t target = start.hundredths > 90 ? 90 : start.hundredths;
    while (read_dos_clock().second == start.second) {
        idle_yield();
    }
    while (read_dos_clock().hundredths < target) {
        idle_yield();
    }
}

void show_help(game_board* board) {
    mouse_hide();
    int16_t row = HELP_FIRST_ROW;
    for (const char* line : HELP_LINES) {
        print_at(row++, HELP_COLUMN, line);
    }
    mouse_show();
    board_mark_all_dirty(board);
    wait_for_input();
}

void save(game_board* board, char* path_buffer, int16_t directory_length) {
    path_append(path_buffer, directory_length, SAVE_FILE_NAME);
    bool saved = save_game(board, path_buffer) == 0;
    mouse_hide();
    print_at(MESSAGE_ROW, MESSAGE_COLUMN, MESSAGE_BLANK);
    print_at(MESSAGE_ROW + 1, MESSAGE_COLUMN, saved ? MESSAGE_SAVED : MESSAGE_SAVE_FAILED);
    print_at(MESSAGE_ROW + 2, MESSAGE_COLUMN, MESSAGE_BLANK);
    mouse_show();
    board_mark_all_dirty(board);
    pause_one_second();
}

} // namespace

int16_t handle_click(game_board* board, int16_t button, int16_t x, int16_t y) {
    if (button != BUTTON_LEFT && button != BUTTON_RIGHT) {
        return 0;
    }
    if (button == BUTTON_LEFT && BUTTON_FRAME_X < x && x < BUTTON_FRAME_X + BUTTON_FRAME_WIDTH) {
        int16_t digit = digit_button_at(y);
        if (digit != 0) {
            board_select_digit(board, digit);
            return 1;
        }
    }
    for (int16_t column = 0; column < 9; ++column) {
        for (int16_t row = 0; row < 9; ++row) {
            if (!cell_hit(column, row, x, y)) {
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
