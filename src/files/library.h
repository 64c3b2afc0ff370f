// The puzzle library: a file of 41-byte records, each holding the 81 cells
// of one puzzle as nibbles in row order (even positions in the high nibble;
// the low nibble of byte 40 is unused). Values 1..9 are given digits; 0 and
// 10..15 are empty cells.
#pragma once

#include <cstdint>

#include "game/board.h"

// Bytes of one record (the puzzle library tool packs the same).
constexpr long LIBRARY_RECORD_SIZE = 41;

// Draws a record at random (first
// random draw), resets the board, lays the record in as stored or turned by
// 180 degrees (second draw) and answers 0. On failure the board is left as
// it was and the answer is nonzero:
//   -1 the file cannot be opened (no draw);
//   -2 its size is 0 or not a multiple of 41 (no draw);
//   -3 the chosen record cannot be read whole (the record draw is spent).
// Only the first 32768 records of a longer library can ever be drawn.
int16_t load_random_puzzle(game_board* board, const char* path);

// load_random_puzzle, tests: lays a puzzle text (81 characters '0'+nibble in
// row order) into a board that the caller has reset. direction 0: as
// stored; any other value: turned by 180 degrees. Characters '1'..'9' become
// given digits; every cell is marked, the others are left as they were.
void load_puzzle_text(game_board* board, const char* text, int16_t direction);
