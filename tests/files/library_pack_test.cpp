// The puzzle library tool and the game agree on the record: a puzzle packed
// by ninegrid-lev is laid into the board by the game's loader as the same
// puzzle, as stored or turned by 180 degrees.
#include "files/library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "game/board.h"
#include "game/random.h"
#include "support/temp_dir.h"

namespace {

// Each row different from its turned self, so the two orientations differ.
const std::string PUZZLE =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";

std::string pack(const temp_dir& dir) {
    std::ofstream(dir.file("one.txt")) << PUZZLE << '\n';
    std::string command = std::string(NINEGRID_LEV_TOOL) + " pack '" + dir.file("one.txt") + "' '" +
                          dir.file("one.lev") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return dir.file("one.lev");
}

// Whether the board holds the puzzle read from position `first` on, one
// step at a time (1: as stored; -1 from 80: turned).
bool board_holds(const game_board& board, int first, int step) {
    for (int16_t row = 0; row < 9; ++row) {
        for (int16_t column = 0; column < 9; ++column) {
            char c = PUZZLE[static_cast<size_t>(first + step * (row * 9 + column))];
            int i = board_index(column, row);
            bool given = (board.cell_flags[i] & CELL_GIVEN) != 0;
            if (board.cells[i] != c - '0' || given != (c != '0')) {
                return false;
            }
        }
    }
    return true;
}

TEST(LibraryPackTest, PackedRecordLoadsAsTheSamePuzzleStoredOrTurned) {
    temp_dir dir;
    std::string library = pack(dir);
    bool seen_stored = false;
    bool seen_turned = false;
    for (uint16_t seed = 0; seed < 16; ++seed) {
        random_seed(seed);
        game_board board{};
        ASSERT_EQ(load_random_puzzle(&board, library.c_str()), 0);
        bool stored = board_holds(board, 0, 1);
        bool turned = board_holds(board, 80, -1);
        EXPECT_TRUE(stored || turned) << "seed " << seed;
        seen_stored = seen_stored || stored;
        seen_turned = seen_turned || turned;
    }
    EXPECT_TRUE(seen_stored);
    EXPECT_TRUE(seen_turned);
}

} // namespace
