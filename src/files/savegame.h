// The saved game: one slot, 163 bytes. Byte 0 is the selected digit; then
// come 81 cell entries in row order, high byte first. An entry holds the
// digit in bits 0..3, the notes in bits 4..12 (digit d at bit 3+d) and the
// given mark in bit 13; bits 14 and 15 are zero. Redraw marks are not kept.
#pragma once

#include <cstdint>

#include "game/board.h"

constexpr int SAVEGAME_SIZE = 163;

// The F5 key: writes the board into the file at path, never losing the
// saved game already there. The bytes go to a new file beside it, which
// replaces the old one only when all were written, it closed cleanly and
// reading it back gives exactly those 163 bytes.
// Answers 0 when saved, nonzero when not (the old file then stays as it
// was). The board is not changed, not even its marks.
int16_t save_game(const game_board* board, const char* path);

// The F7 key: reads the file at path into the board and answers 0; the
// board is reset first, so all cells and buttons come back marked. A file
// that is missing, shorter than 163 bytes, or holds values the game never
// writes (a selected digit or cell digit above 9, bits 14/15 set, a given
// cell without a digit), or is no regular file (a FIFO, a device), leaves
// the board untouched and answers nonzero.
// Bytes past the first 163 are ignored.
int16_t load_game(game_board* board, const char* path);
