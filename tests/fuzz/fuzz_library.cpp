// Fuzz target: the puzzle library, as the game draws a puzzle from it at
// start-up, on N and after a win.
//
// The input is the library file. Each input is loaded under a few seeds
// into a board that holds a game in progress. A file the loader turns down
// must leave that board byte for byte as it was and draw no random number;
// a file it takes must yield exactly the record and the direction that two
// draws choose, laid out as the record's nibbles say, and nothing else.
#include <cstdint>
#include <cstring>

#include "files/library.h"
#include "fuzz_support.h"
#include "game/board.h"
#include "game/random.h"

namespace {

constexpr uint16_t SEEDS[] = {0, 1, 0x7FFF, 0xFFFF};

// A game in progress that no loader produces: digits, notes, marks and a
// selection everywhere, so that any stray write shows.
game_board game_in_progress(uint16_t seed) {
    game_board board{};
    for (int i = 0; i < 81; ++i) {
        board.cells[i] = static_cast<uint8_t>((i * 7 + seed) % 10);
        board.cell_flags[i] = static_cast<uint16_t>((i * 0x1235 + seed) & 0x07FF);
    }
    board.selected_digit = 4;
    board.selector_dirty = 0x0A5;
    return board;
}

// The board a load of record `index` in `direction` must leave: the cell in
// row r and column k takes position r * 9 + k of the record, or position
// 80 - (r * 9 + k) turned; nibbles 1..9 are givens, the rest empty.
game_board expected_board(const uint8_t* data, size_t index, int direction) {
    game_board board{};
    board.selector_dirty = 0x1FF;
    const uint8_t* record = data + index * LIBRARY_RECORD_SIZE;
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            int position = row * 9 + column;
            if (direction != 0) {
                position = 80 - position;
            }
            uint8_t byte = record[position / 2];
            uint8_t nibble = position % 2 == 0 ? byte >> 4 : byte & 0x0F;
            int i = column * 9 + row;
            bool given = nibble >= 1 && nibble <= 9;
            board.cells[i] = given ? nibble : 0;
            board.cell_flags[i] = static_cast<uint16_t>(CELL_DIRTY | (given ? CELL_GIVEN : 0));
        }
    }
    return board;
}

bool same_board(const game_board& a, const game_board& b) {
    return std::memcmp(a.cells, b.cells, sizeof a.cells) == 0 &&
           std::memcmp(a.cell_flags, b.cell_flags, sizeof a.cell_flags) == 0 &&
           a.selected_digit == b.selected_digit && a.selector_dirty == b.selector_dirty;
}

void load_under_seed(const std::string& path, const uint8_t* data, size_t size, uint16_t seed) {
    game_board board = game_in_progress(seed);
    game_board before;
    std::memcpy(&before, &board, sizeof board);
    fuzz_lcg numbers{seed};
    random_seed(seed);

    int16_t result = load_random_puzzle(&board, path.c_str());

    if (size == 0 || size % LIBRARY_RECORD_SIZE != 0) {
        fuzz_check(result == -2, "an unusable library answers -2");
        fuzz_check(std::memcmp(&board, &before, sizeof board) == 0,
                   "a turned-down library left the board as it was");
        fuzz_check(random_next() == numbers.next(), "a turned-down library drew no number");
        return;
    }
    fuzz_check(result == 0, "a library of whole records loads");
    size_t records = size / LIBRARY_RECORD_SIZE;
    size_t index = static_cast<size_t>(numbers.next()) % records;
    int direction = numbers.next() % 2;
    fuzz_check(same_board(board, expected_board(data, index, direction)),
               "the board holds the drawn record in the drawn direction");
    fuzz_check(random_next() == numbers.next(), "a load draws exactly two numbers");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_scratch_clear();
    const std::string path = fuzz_scratch_file("ninegrid.lev");
    fuzz_write_file(path, data, size);
    for (uint16_t seed : SEEDS) {
        load_under_seed(path, data, size, seed);
    }
    fuzz_check(fuzz_scratch_names() == std::vector<std::string>{"ninegrid.lev"},
               "loading left no other file");
    return 0;
}
