// Writing and reading the saved game.
//
// Saving goes through a new file in the same directory that takes the old
// one's place only when it holds every byte, so a full disk or a failing
// device never costs the player the game saved before. Loading reads and
// checks the whole file before the board is touched.
#include "files/savegame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "target.h"

namespace {

// Whether the file at name holds exactly these bytes. A write can be
// reported done and still not reach the disk (DOSBox drops the host's
// full-disk error), so the new file is read back before it may replace
// the old one.
bool file_holds(const char* name, const uint8_t* bytes) {
    FILE* file = target_open_data(name);
    if (!file) {
        return false;
    }
    uint8_t back[SAVEGAME_SIZE + 1];
    size_t got = fread(back, 1, sizeof back, file);
    fclose(file);
    return got == SAVEGAME_SIZE && memcmp(back, bytes, SAVEGAME_SIZE) == 0;
}

} // namespace

int16_t save_game(const game_board* board, const char* path) {
    uint8_t bytes[SAVEGAME_SIZE];
    bytes[0] = static_cast<uint8_t>(board->selected_digit & 0xFF);
    for (int k = 0; k < 81; ++k) {
        int i = board_index(static_cast<int16_t>(k % 9), static_cast<int16_t>(k / 9));
        uint16_t entry =
            static_cast<uint16_t>(((board->cell_flags[i] & 0x3FF) << 4) | board->cells[i]);
        bytes[1 + 2 * k] = static_cast<uint8_t>(entry >> 8);
        bytes[2 + 2 * k] = static_cast<uint8_t>(entry & 0xFF);
    }

    char* new_name = static_cast<char*>(malloc(strlen(path) + TARGET_NEW_NAME_EXTRA + 1));
    if (!new_name) {
        return -1;
    }
    FILE* file = target_create_beside(path, new_name);
    if (!file) {
        free(new_name);
        return -1;
    }
    bool written = fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
    bool closed = fclose(file) == 0;
    if (!written || !closed || !file_holds(new_name, bytes)) {
        remove(new_name);
        free(new_name);
        return -2;
    }
    if (target_replace(new_name, path) != 0) {
        remove(new_name);
        free(new_name);
        return -3;
    }
    free(new_name);
    return 0;
}

namespace {

// A cell entry the game can have written: digit 0..9, bits 14 and 15
// clear, and a given cell always holds a digit.
bool entry_valid(uint16_t entry) {
    uint16_t digit = entry & 0x0F;
    if (digit > 9 || (entry & 0xC000) != 0) {
        return false;
    }
    return !(entry & 0x2000) || digit != 0;
}

} // namespace

int16_t load_game(game_board* board, const char* path) {
    FILE* file = target_open_data(path);
    if (!file) {
        return -1;
    }
    uint8_t bytes[SAVEGAME_SIZE];
    size_t got = fread(bytes, 1, sizeof bytes, file);
    fclose(file);
    if (got != sizeof bytes || bytes[0] > 9) {
        return -2;
    }
    for (int k = 0; k < 81; ++k) {
        if (!entry_valid(static_cast<uint16_t>(bytes[1 + 2 * k] << 8 | bytes[2 + 2 * k]))) {
            return -2;
        }
    }

    board_reset(board);
    board->selected_digit = bytes[0];
    for (int k = 0; k < 81; ++k) {
        uint16_t entry = static_cast<uint16_t>(bytes[1 + 2 * k] << 8 | bytes[2 + 2 * k]);
        int i = board_index(static_cast<int16_t>(k % 9), static_cast<int16_t>(k / 9));
        board->cells[i] = static_cast<uint8_t>(entry & 0x0F);
        board->cell_flags[i] = static_cast<uint16_t>((entry >> 4) | CELL_DIRTY);
    }
    return 0;
}
