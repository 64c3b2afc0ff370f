// Reading a puzzle out of the puzzle library.
//
// The record is read into memory before the board is reset, so a library
// that fails half-way (an empty file, a device that cuts the read short)
// leaves the game the player was looking at untouched.
#include "files/library.h"

#include <cstdio>

#include "game/random.h"
#include "target.h"

int16_t load_random_puzzle(game_board* board, const char* path) {
    FILE* file = target_open_data(path);
    if (!file) {
        return -1;
    }
    long size = -1;
    if (fseek(file, 0, SEEK_END) == 0) {
        size = ftell(file);
    }
    // An empty file passes the multiple-of-41 test but holds no record to
    // choose from.
    if (size <= 0 || size % LIBRARY_RECORD_SIZE != 0) {
        fclose(file);
        return -2;
    }
    long count = size / LIBRARY_RECORD_SIZE;
    long index = random_next() % count;

    uint8_t record[LIBRARY_RECORD_SIZE];
    size_t got = 0;
    if (fseek(file, index * LIBRARY_RECORD_SIZE, SEEK_SET) == 0) {
        got = fread(record, 1, sizeof record, file);
    }
    fclose(file);
    if (got != sizeof record) {
        return -3;
    }

    char text[82];
    for (int p = 0; p < 81; ++p) {
        uint8_t byte = record[p / 2];
        text[p] = static_cast<char>('0' + (p % 2 == 0 ? byte >> 4 : byte & 0x0F));
    }
    text[81] = '\0';

    board_reset(board);
    int16_t direction = static_cast<int16_t>(random_next() % 2);
    load_puzzle_text(board, text, direction);
    return 0;
}

void load_puzzle_text(game_board* board, const char* text, int16_t direction) {
    int position = direction == 0 ? 0 : 80;
    int step = direction == 0 ? 1 : -1;
    for (int16_t row = 0; row < 9; ++row) {
        for (int16_t column = 0; column < 9; ++column) {
            int i = board_index(column, row);
            char c = text[position];
            if (c >= '1' && c <= '9') {
                board->cells[i] = static_cast<uint8_t>(c - '0');
                board->cell_flags[i] = CELL_GIVEN;
            }
            board->cell_flags[i] |= CELL_DIRTY;
            position += step;
        }
    }
}
