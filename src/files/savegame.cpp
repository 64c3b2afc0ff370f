// Writing and reading the saved game.
//
// Saving goes through a new file in the same directory that is renamed over
// the old one only when complete, so a full disk or a failing device never
// costs the player the game saved before. Loading reads and checks the whole
// file before the board is touched.
#include "files/savegame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "target.h"

namespace {

// The name of the new file: the path with its last character replaced by
// '~' ('_' if it is one already), which stays in the same directory and
// within an 8.3 name.
char* new_file_name(const char* path) {
    size_t length = strlen(path);
    if (length == 0) {
        return nullptr;
    }
    char* name = static_cast<char*>(malloc(length + 1));
    if (!name) {
        return nullptr;
    }
    memcpy(name, path, length + 1);
    name[length - 1] = name[length - 1] == '~' ? '_' : '~';
    return name;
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

    char* new_name = new_file_name(path);
    if (!new_name) {
        return -1;
    }
    FILE* file = fopen(new_name, "wb");
    if (!file) {
        free(new_name);
        return -1;
    }
    bool written = fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
    bool closed = fclose(file) == 0;
    if (!written || !closed) {
        remove(new_name);
        free(new_name);
        return -2;
    }
    if constexpr (!RENAME_REPLACES) {
        // The complete new file is on disk: only now may the old one go.
        remove(path);
    }
    if (rename(new_name, path) != 0) {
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
    FILE* file = fopen(path, "rb");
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
