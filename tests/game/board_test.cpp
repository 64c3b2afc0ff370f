// The board's operations and the solved test.
#include "game/board.h"

#include <cstring>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// A valid solution by rows: row r, column c.
int solution_digit(int column, int row) {
    // Each row is a shift of the row above: rows in one band shift by 3 and each band by 1 more,
    // so every row, column and box holds 1 to 9. For example, column 4 of row 5 gives (15 + 1 + 4)
    // % 9 + 1 = 3.
    return (row * 3 + row / 3 + column) % 9 + 1;
}

// Starts from a reset board, so no cell is given, noted or marked, and only the digits differ from
// an empty board.
game_board solved_board() {
    game_board board;
    board_reset(&board);
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r) {
            board.cells[board_index(c, r)] = static_cast<uint8_t>(solution_digit(c, r));
        }
    }
    return board;
}

// Compares every byte, so a change to any field, including a mark, counts as a difference.
bool same(const game_board& a, const game_board& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Filling the board with 0xAB first means each zero below must have been written by the reset.
// Only the nine button bits are marked, and no cell gets CELL_DIRTY.
TEST(BoardTest, ResetZeroesAllAndMarksButtonsOnly) {
    game_board board;
    std::memset(&board, 0xAB, sizeof board);
    board_reset(&board);
    EXPECT_EQ(board.selector_dirty, 0x1FF);
    EXPECT_EQ(board.selected_digit, 0);
    for (int i = 0; i < 81; ++i) {
        EXPECT_EQ(board.cells[i], 0);
        EXPECT_EQ(board.cell_flags[i], 0);
    }
}

// Both kinds of click must return 0 and leave every byte alone, including the notes 0x011 and the
// cleared button marks.
TEST(BoardTest, ClickOnGivenCellChangesNothing) {
    game_board board;
    board_reset(&board);
    board.selector_dirty = 0;
    board.cells[board_index(4, 2)] = 7;
    board.cell_flags[board_index(4, 2)] = CELL_GIVEN | 0x011;
    board.selected_digit = 3;
    game_board before = board;
    EXPECT_EQ(board_put_digit(&board, 4, 2), 0);
    EXPECT_TRUE(same(board, before));
    EXPECT_EQ(board_erase_or_note(&board, 4, 2), 0);
    EXPECT_TRUE(same(board, before));
}

// One cell (column 2, row 5) before and after a click.
struct click_case {
    const char* name;
    // True runs board_erase_or_note and false runs board_put_digit.
    bool right;
    int16_t selected;
    uint8_t digit_before;
    // Note bits sit at bit d-1 for digit d, so 0x001 is note 1 and 0x100 is note 9.
    uint16_t notes_before;
    uint8_t digit_after;
    uint16_t notes_after;
};

// Test listings show a case by its name rather than its raw bytes.
void PrintTo(const click_case& c, std::ostream* out) {
    *out << c.name;
}

class BoardClickTest : public testing::TestWithParam<click_case> {};

// The button marks are cleared first, so if a click marked a button, the whole-board comparison
// would fail. Each click must return 1, change only this cell and add CELL_DIRTY to it.
TEST_P(BoardClickTest, ChangesOnlyTheCellAndMarksIt) {
    const click_case& c = GetParam();
    game_board board;
    board_reset(&board);
    board.selector_dirty = 0;
    board.selected_digit = c.selected;
    int i = board_index(2, 5);
    board.cells[i] = c.digit_before;
    board.cell_flags[i] = c.notes_before;
    game_board expected = board;
    expected.cells[i] = c.digit_after;
    expected.cell_flags[i] = c.notes_after | CELL_DIRTY;
    int16_t result = c.right ? board_erase_or_note(&board, 2, 5) : board_put_digit(&board, 2, 5);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(board.cells[i], c.digit_after);
    EXPECT_EQ(board.cell_flags[i], c.notes_after | CELL_DIRTY);
    EXPECT_TRUE(same(board, expected));
}

// A right click toggles the note for the selected digit only on an empty cell. With 3 selected,
// 0x001 becomes 0x005 and back again. On a cell holding a digit, it erases the digit and keeps the
// notes. A left click with nothing selected still counts as a change and marks the cell.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardClickTest,
    testing::Values(click_case{"LeftEmptyNoSelection", false, 0, 0, 0, 0, 0},
                    click_case{"LeftPutsSelected", false, 4, 0, 0x100, 4, 0x100},
                    click_case{"LeftReplacesDigit", false, 4, 9, 0, 4, 0},
                    click_case{"LeftNoSelectionErasesKeepsNotes", false, 0, 6, 0x021, 0, 0x021},
                    click_case{"RightErasesDigitOnly", true, 3, 6, 0x005, 0, 0x005},
                    click_case{"RightEmptyPutsNote", true, 3, 0, 0x001, 0, 0x005},
                    click_case{"RightEmptyTakesNote", true, 3, 0, 0x005, 0, 0x001},
                    click_case{"RightNote9", true, 9, 0, 0, 0, 0x100},
                    click_case{"RightEmptyNoSelection", true, 0, 0, 0x0F0, 0, 0x0F0}),
    [](const testing::TestParamInfo<click_case>& info) { return info.param.name; });

// The first right click only erases the 8 and leaves no notes. Only the second click toggles note
// 2, giving 0x002.
TEST(BoardTest, SecondRightClickTogglesNoteAfterErase) {
    game_board board;
    board_reset(&board);
    board.selected_digit = 2;
    board.cells[board_index(0, 0)] = 8;
    EXPECT_EQ(board_erase_or_note(&board, 0, 0), 1);
    EXPECT_EQ(board.cells[0], 0);
    EXPECT_EQ(board.cell_flags[0], CELL_DIRTY);
    EXPECT_EQ(board_erase_or_note(&board, 0, 0), 1);
    EXPECT_EQ(board.cell_flags[0], CELL_DIRTY | 0x002);
}

struct select_case {
    const char* name;
    bool next; // SPACE, else select `digit`
    int16_t before;
    int16_t digit;
    int16_t after;
    // Expected button marks, at bit d-1 for each digit whose button must be redrawn.
    uint16_t marked;
};

void PrintTo(const select_case& c, std::ostream* out) {
    *out << c.name;
}

class BoardSelectTest : public testing::TestWithParam<select_case> {};

TEST_P(BoardSelectTest, SelectsAndMarksButtons) {
    const select_case& c = GetParam();
    game_board board;
    board_reset(&board);
    board.selector_dirty = 0;
    board.selected_digit = c.before;
    game_board before = board;
    if (c.next) {
        board_next_digit(&board);
    } else {
        board_select_digit(&board, c.digit);
    }
    EXPECT_EQ(board.selected_digit, c.after);
    EXPECT_EQ(board.selector_dirty, c.marked);
    EXPECT_EQ(std::memcmp(board.cells, before.cells, sizeof board.cells), 0);
    EXPECT_EQ(std::memcmp(board.cell_flags, before.cell_flags, sizeof board.cell_flags), 0);
}

// Marks cover the old and the new button. SPACE wraps from 9 to 1 (0x101), and from 4 it goes to 5
// (0x018). With nothing selected before, only the new bit is set. Picking the current digit again
// marks just its own bit.
INSTANTIATE_TEST_SUITE_P(Cases, BoardSelectTest,
                         testing::Values(select_case{"SpaceFromNone", true, 0, 0, 1, 0x001},
                                         select_case{"SpaceFrom9", true, 9, 0, 1, 0x101},
                                         select_case{"SpaceFrom4", true, 4, 0, 5, 0x018},
                                         select_case{"SelectFromNone", false, 0, 7, 7, 0x040},
                                         select_case{"SelectSame", false, 5, 5, 5, 0x010},
                                         select_case{"SelectOther", false, 2, 9, 9, 0x102}),
                         [](const testing::TestParamInfo<select_case>& info) {
                             // Gives each case a readable name in test listings.
                             return info.param.name;
                         });

// Entered digits and all notes go, even the given cell's 0x00F. The given digit and CELL_GIVEN
// stay, every cell is marked, and the selection and button marks are untouched.
TEST(BoardTest, ClearGameKeepsGivenDigitsOnly) {
    game_board board;
    board_reset(&board);
    board.selected_digit = 6;
    board.selector_dirty = 0x004;
    board.cells[3] = 5;
    board.cell_flags[3] = CELL_GIVEN | 0x00F;
    board.cells[10] = 2;
    board.cell_flags[10] = 0x1F0;
    board.cell_flags[11] = 0x003;
    board_clear_game(&board);
    for (int i = 0; i < 81; ++i) {
        EXPECT_EQ(board.cells[i], i == 3 ? 5 : 0) << i;
        EXPECT_EQ(board.cell_flags[i], (i == 3 ? CELL_GIVEN : 0) | CELL_DIRTY) << i;
    }
    EXPECT_EQ(board.selected_digit, 6);
    EXPECT_EQ(board.selector_dirty, 0x004);
}

// Only CELL_DIRTY is added. Digits, given marks, notes and button marks stay as they were.
TEST(BoardTest, MarkAllDirtyAddsMarkOnly) {
    game_board board;
    board_reset(&board);
    board.selector_dirty = 0;
    board.cells[40] = 3;
    board.cell_flags[40] = CELL_GIVEN;
    board.cell_flags[41] = 0x0AA;
    game_board expected = board;
    for (uint16_t& flags : expected.cell_flags) {
        flags |= CELL_DIRTY;
    }
    board_mark_all_dirty(&board);
    EXPECT_TRUE(same(board, expected));
}

// Flags never affect the result. Setting given marks, notes and marks on every other cell leaves
// it solved, and the check writes nothing to the board.
TEST(BoardSolvedTest, ValidGridIsSolvedWhateverIsGiven) {
    game_board board = solved_board();
    EXPECT_EQ(board_is_solved(&board), 1);
    for (int i = 0; i < 81; i += 2) {
        board.cell_flags[i] = CELL_GIVEN | CELL_DIRTY | 0x1FF;
    }
    game_board before = board;
    EXPECT_EQ(board_is_solved(&board), 1);
    EXPECT_TRUE(same(board, before));
}

// Emptying any one of the 81 cells fails the check, so 0 is never taken as a digit.
TEST(BoardSolvedTest, AnyEmptyCellIsNotSolved) {
    for (int i = 0; i < 81; ++i) {
        game_board board = solved_board();
        board.cells[i] = 0;
        EXPECT_EQ(board_is_solved(&board), 0) << i;
    }
}

// Grids that fail exactly one kind of group.
TEST(BoardSolvedTest, EachKindOfGroupIsChecked) {
    // Rows all fine, columns broken: every row is 1..9 in the same order.
    game_board rows_only;
    // Every column repeats one digit nine times.
    board_reset(&rows_only);
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r) {
            rows_only.cells[board_index(c, r)] = static_cast<uint8_t>(c + 1);
        }
    }
    EXPECT_EQ(board_is_solved(&rows_only), 0);

    // Columns all fine, rows broken.
    game_board columns_only;
    // Every row repeats one digit nine times.
    board_reset(&columns_only);
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r) {
            columns_only.cells[board_index(c, r)] = static_cast<uint8_t>(r + 1);
        }
    }
    EXPECT_EQ(board_is_solved(&columns_only), 0);

    // A Latin square (rows and columns fine) whose boxes repeat digits.
    game_board latin;
    // The top-left box already repeats digits: its rows hold 1 2 3, 2 3 4 and 3 4 5.
    board_reset(&latin);
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r) {
            latin.cells[board_index(c, r)] = static_cast<uint8_t>((r + c) % 9 + 1);
        }
    }
    EXPECT_EQ(board_is_solved(&latin), 0);

    // Two digits swapped inside a row and a box: only two columns break.
    game_board swapped = solved_board();
    // Row 4 holds 5 and 6 in columns 0 and 1. Swapping them keeps the row and the box whole, but
    // columns 0 and 1 each get a duplicate.
    std::swap(swapped.cells[board_index(0, 4)], swapped.cells[board_index(1, 4)]);
    EXPECT_EQ(board_is_solved(&swapped), 0);
}

} // namespace
