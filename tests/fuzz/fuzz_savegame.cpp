// Fuzz target: the saved game, as F7 reads it and F5 writes it.
//
// The input is the saved game file. The target works out by itself whether
// the file holds a board the game can have written (163 bytes or more, a
// selected digit and cell digits of at most 9, bits 14 and 15 clear, every
// given cell holding a digit). A file turned down must leave the board in
// play byte for byte as it was and draw no random number. A file taken must
// give the board its bytes describe, and saving that board over the file
// must write back exactly its first 163 bytes, leaving no other file.
#include <cstdint>
#include <cstring>

#include "files/savegame.h"
#include "fuzz_support.h"
#include "game/board.h"
#include "game/random.h"

namespace {

constexpr size_t FILE_SIZE = 163;
constexpr uint16_t SEED = 0x2C49;

uint16_t entry_at(const uint8_t* data, int k) {
    return static_cast<uint16_t>(data[1 + 2 * k] << 8 | data[2 + 2 * k]);
}

bool game_can_have_written(const uint8_t* data, size_t size) {
    if (size < FILE_SIZE || data[0] > 9) {
        return false;
    }
    for (int k = 0; k < 81; ++k) {
        uint16_t entry = entry_at(data, k);
        uint16_t digit = entry & 0x000F;
        bool given = (entry & 0x2000) != 0;
        if (digit > 9 || (entry & 0xC000) != 0 || (given && digit == 0)) {
            return false;
        }
    }
    return true;
}

// Entry k is the cell in row k / 9 and column k % 9; the board keeps cells
// column by column.
void check_board_matches(const game_board& board, const uint8_t* data) {
    fuzz_check(board.selected_digit == data[0], "the selected digit comes back");
    fuzz_check(board.selector_dirty == 0x1FF, "all nine buttons are marked");
    for (int k = 0; k < 81; ++k) {
        uint16_t entry = entry_at(data, k);
        int i = (k % 9) * 9 + k / 9;
        fuzz_check(board.cells[i] == (entry & 0x000F), "each cell gets its digit");
        fuzz_check(board.cell_flags[i] == ((entry >> 4) | CELL_DIRTY),
                   "each cell gets its notes and given mark, and is marked");
    }
}

game_board game_in_progress(const uint8_t* data, size_t size) {
    game_board board{};
    for (int i = 0; i < 81; ++i) {
        uint8_t noise = size > 0 ? data[static_cast<size_t>(i) % size] : 0;
        board.cells[i] = static_cast<uint8_t>((i + noise) % 10);
        board.cell_flags[i] = static_cast<uint16_t>((i * 0x0321 + noise) & 0x07FF);
    }
    board.selected_digit = 7;
    board.selector_dirty = 0x011;
    return board;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_scratch_clear();
    const std::string path = fuzz_scratch_file("ninegrid.sav");
    fuzz_write_file(path, data, size);

    game_board board = game_in_progress(data, size);
    game_board before;
    std::memcpy(&before, &board, sizeof board);
    fuzz_lcg numbers{SEED};
    random_seed(SEED);

    int16_t result = load_game(&board, path.c_str());
    fuzz_check(random_next() == numbers.next(), "loading a saved game draws no number");

    if (!game_can_have_written(data, size)) {
        fuzz_check(result != 0, "a file the game cannot have written is turned down");
        fuzz_check(std::memcmp(&board, &before, sizeof board) == 0,
                   "a turned-down file left the board as it was");
        return 0;
    }
    fuzz_check(result == 0, "a file the game can have written is taken");
    check_board_matches(board, data);

    std::memcpy(&before, &board, sizeof board);
    fuzz_check(save_game(&board, path.c_str()) == 0, "the board saves over the file");
    fuzz_check(std::memcmp(&board, &before, sizeof board) == 0, "saving changed nothing");
    std::vector<uint8_t> saved = fuzz_read_file(path);
    fuzz_check(saved.size() == FILE_SIZE && std::memcmp(saved.data(), data, FILE_SIZE) == 0,
               "saving back writes the same 163 bytes");
    fuzz_check(fuzz_scratch_names() == std::vector<std::string>{"ninegrid.sav"},
               "saving left no other file");
    return 0;
}
