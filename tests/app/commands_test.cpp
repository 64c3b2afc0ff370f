// The player commands on the emulated PC: which screen points hit which
// cell or digit button, the key table, and the commands that show a box or
// touch a file (help, save, load, new game).
#include "app/commands.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "app/startup.h"
#include "files/library.h"
#include "files/savegame.h"
#include "game/board.h"
#include "gfx/video.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/machine/machine.h"
#include "platform/pc.h"
#include "support/machine_power.h"
#include "support/temp_dir.h"
#include "support/video_clear.h"

namespace {

// The test's front end. It counts idle calls and can hand the machine one key at the first idle
// call, so a command that waits for a key receives it only after it has started waiting.
struct host_state {
    int idle_calls = 0;
    int key_at_idle = -1; // pushed at the first idle call when >= 0
};

// The post-increment makes only the first call push, and only when key_at_idle is set.
void count_idle(void* context, machine_activity /*since*/) {
    auto* state = static_cast<host_state*>(context);
    if (state->idle_calls++ == 0 && state->key_at_idle >= 0) {
        machine_key_push(static_cast<uint8_t>(state->key_at_idle), 0x06);
    }
}

// Drops everything written to DOS standard output.
void swallow(void*, const char*, size_t) {}

// The time of day as the machine keeps it, without moving the clock on.
uint32_t clock_hundredths() {
    return machine_clock_now();
}

class Commands : public testing::Test {
  protected:
    // The clock starts at 12:00:00.37: 12 * 360000 hundredths is twelve hours, plus 37. The mouse
    // reset must report a driver, and the show that follows takes the hide counter from -1 to 0 so
    // the pointer is drawn.
    void SetUp() override {
        machine_config config = machine_test_config(12 * 360000 + 37); // 12:00:00.37
        host.context = &state;
        host.idle = count_idle;
        host.write_stdout = swallow;
        machine_test_power_on(config, &host);
        surface = video_open(MODE_VGA_256, 0);
        ASSERT_NE(surface, nullptr);
        ASSERT_NE(mouse_reset(), 0);
        mouse_show();

        board_reset(&board);
        // Cleared so that each test sees only the selector bits its own command sets.
        board.selector_dirty = 0;
        std::string directory = dir.path.string() + "/";
        // path_buffer starts as the temporary directory with a trailing '/', and directory_length
        // marks where commands append a file name.
        std::strcpy(path_buffer, directory.c_str());
        directory_length = static_cast<int16_t>(directory.size());
        // Only a name: the library file is not created here, so a test can check the behaviour
        // without one.
        library = dir.file("ninegrid.lev");
    }
    void TearDown() override { video_close(surface); }

    int16_t key(int16_t code) {
        return handle_key(&board, code, library.c_str(), path_buffer, directory_length);
    }

    // The whole 320x200 screen as 64000 palette indices. The 768 palette bytes are fetched but not
    // returned.
    std::array<uint8_t, 64000> screen() {
        std::array<uint8_t, 64000> pixels{};
        std::array<uint8_t, 768> rgb{};
        EXPECT_TRUE(machine_display(pixels.data(), rgb.data()));
        return pixels;
    }

    temp_dir dir;
    host_state state;
    machine_host host{};
    video_surface* surface = nullptr;
    game_board board{};
    char path_buffer[PATH_BUFFER_SIZE] = {};
    int16_t directory_length = 0;
    std::string library;
};

// Compares only cells, notes, selected digit and selector bits.
bool same_board(const game_board& a, const game_board& b) {
    return std::memcmp(a.cells, b.cells, sizeof a.cells) == 0 &&
           std::memcmp(a.cell_flags, b.cell_flags, sizeof a.cell_flags) == 0 &&
           a.selected_digit == b.selected_digit && a.selector_dirty == b.selector_dirty;
}

// A left click with 5 selected: which cell, if any, takes the 5.
struct cell_hit_case {
    int16_t x, y;
    int column, row; // -1: no cell
};

class CellHits : public Commands, public testing::WithParamInterface<cell_hit_case> {};

TEST_P(CellHits, ALeftClickPutsTheDigitIntoTheCellUnderThePoint) {
    const cell_hit_case& c = GetParam();
    board.selected_digit = 5;
    game_board before = board;
    int16_t taken = handle_click(&board, BUTTON_LEFT, c.x, c.y);
    if (c.column < 0) {
        EXPECT_EQ(taken, 0);
        EXPECT_TRUE(same_board(board, before));
        return;
    }
    EXPECT_EQ(taken, 1);
    for (int i = 0; i < 81; ++i) {
        // The grid is stored column by column, so the cell at column c, row r is entry c * 9 + r.
        bool hit = i == c.column * 9 + c.row;
        EXPECT_EQ(board.cells[i], hit ? 5 : 0) << "cell " << i;
        EXPECT_EQ((board.cell_flags[i] & CELL_DIRTY) != 0, hit) << "cell " << i;
    }
}

// Each case puts x and y at the same cell index, walking the diagonal. Columns are 21 pixels wide
// from x = 91 and rows 18 tall from y = 18, with one blank pixel between boxes of three. That
// blank falls at x 154, 218 and 282 and at y 72, 127 and 182; these, and y 17, hit nothing.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, CellHits,
    testing::Values(cell_hit_case{90, 100, -1, -1}, cell_hit_case{91, 18, 0, 0},
                    cell_hit_case{111, 35, 0, 0}, cell_hit_case{112, 36, 1, 1},
                    cell_hit_case{132, 53, 1, 1}, cell_hit_case{133, 54, 2, 2},
                    cell_hit_case{153, 71, 2, 2}, cell_hit_case{154, 100, -1, -1},
                    cell_hit_case{155, 73, 3, 3}, cell_hit_case{175, 90, 3, 3},
                    cell_hit_case{176, 91, 4, 4}, cell_hit_case{217, 126, 5, 5},
                    cell_hit_case{218, 100, -1, -1}, cell_hit_case{219, 128, 6, 6},
                    cell_hit_case{260, 163, 7, 7}, cell_hit_case{261, 164, 8, 8},
                    cell_hit_case{281, 181, 8, 8}, cell_hit_case{282, 100, -1, -1},
                    cell_hit_case{100, 17, -1, -1}, cell_hit_case{100, 72, -1, -1},
                    cell_hit_case{100, 127, -1, -1}, cell_hit_case{100, 182, -1, -1},
                    cell_hit_case{0, 0, -1, -1}, cell_hit_case{319, 199, -1, -1}));

// A left click in the column of digit buttons: which digit it selects.
struct button_hit_case {
    int16_t x, y;
    int digit; // 0: none
};

class ButtonHits : public Commands, public testing::WithParamInterface<button_hit_case> {};

TEST_P(ButtonHits, ALeftClickSelectsTheDigitOfTheButtonUnderThePoint) {
    const button_hit_case& c = GetParam();
    board.selected_digit = 4;
    game_board before = board;
    int16_t taken = handle_click(&board, BUTTON_LEFT, c.x, c.y);
    if (c.digit == 0) {
        EXPECT_EQ(taken, 0);
        EXPECT_TRUE(same_board(board, before));
    } else {
        EXPECT_EQ(taken, 1);
        EXPECT_EQ(board.selected_digit, c.digit);
        // Bit 3 marks the old digit 4's button and the other bit the new one. For example, digit 5
        // gives 0x08 | 0x10 = 0x18.
        EXPECT_EQ(board.selector_dirty, (1u << 3) | (1u << (c.digit - 1)));
    }
    // A right click there is never taken.
    before = board;
    EXPECT_EQ(handle_click(&board, BUTTON_RIGHT, c.x, c.y), 0);
    EXPECT_TRUE(same_board(board, before));
}

// Buttons span x 36..54 and are 17 pixels tall on a 20-pixel pitch from y = 12. Button 1 is y
// 12..28, then y 29..31 is blank, button 2 starts at 32 and button 9 is y 172..188.
INSTANTIATE_TEST_SUITE_P(Boundaries, ButtonHits,
                         testing::Values(button_hit_case{36, 12, 1}, button_hit_case{54, 28, 1},
                                         button_hit_case{45, 11, 0}, button_hit_case{45, 29, 0},
                                         button_hit_case{45, 31, 0}, button_hit_case{45, 32, 2},
                                         button_hit_case{45, 100, 5}, button_hit_case{45, 172, 9},
                                         button_hit_case{45, 188, 9}, button_hit_case{45, 189, 0},
                                         button_hit_case{35, 20, 0}, button_hit_case{55, 20, 0}));

TEST_F(Commands, AGivenCellRefusesBothButtonsAndStaysUnmarked) {
    // Column 4, row 4. The point (185, 99) lies in x 176..196 and y 91..108, which is that cell.
    int i = 4 * 9 + 4;
    board.cells[i] = 7;
    board.cell_flags[i] = CELL_GIVEN | 0x003;
    board.selected_digit = 2;
    game_board before = board;
    EXPECT_EQ(handle_click(&board, BUTTON_LEFT, 185, 99), 0);
    EXPECT_EQ(handle_click(&board, BUTTON_RIGHT, 185, 99), 0);
    EXPECT_TRUE(same_board(board, before));
}

TEST_F(Commands, ARightClickTogglesTheNoteOrErasesTheDigit) {
    board.selected_digit = 6;
    EXPECT_EQ(handle_click(&board, BUTTON_RIGHT, 100, 20), 1);
    // Digit 6 toggles note bit 1 << 5 = 0x020, and a second click clears it again.
    EXPECT_EQ(board.cell_flags[0], CELL_DIRTY | 0x020);
    EXPECT_EQ(handle_click(&board, BUTTON_RIGHT, 100, 20), 1);
    EXPECT_EQ(board.cell_flags[0], CELL_DIRTY);
    board.cells[0] = 3;
    // With a digit in the cell, a right click erases the digit and leaves the notes as they were.
    EXPECT_EQ(handle_click(&board, BUTTON_RIGHT, 100, 20), 1);
    EXPECT_EQ(board.cells[0], 0);
    EXPECT_EQ(board.cell_flags[0], CELL_DIRTY);
    // Without a button nothing is taken.
    game_board before = board;
    EXPECT_EQ(handle_click(&board, 0, 100, 20), 0);
    // Button masks 0 and 3 (none held, both held) are not taken.
    EXPECT_EQ(handle_click(&board, 3, 100, 20), 0);
    EXPECT_TRUE(same_board(board, before));
}

TEST_F(Commands, KeysOutsideTheTableAreNotTaken) {
    board.selected_digit = 3;
    game_board before = board;
    for (int16_t code : {KEY_NONE, KEY_ESC, int16_t{'0'}, int16_t{'x'}, int16_t{'b'},
                         int16_t{0x148}, int16_t{0x13C}, int16_t{0x140}, int16_t{13}}) {
        EXPECT_EQ(key(code), 0) << code;
        EXPECT_TRUE(same_board(board, before)) << code;
    }
}

TEST_F(Commands, DigitKeysSpaceAndClearChangeTheBoard) {
    // Space steps the selected digit, wrapping from 9 back to 1.
    EXPECT_EQ(key(' '), 1);
    EXPECT_EQ(board.selected_digit, 1);
    EXPECT_EQ(key('9'), 1);
    EXPECT_EQ(board.selected_digit, 9);
    EXPECT_EQ(key(' '), 1);
    EXPECT_EQ(board.selected_digit, 1);
    // Both cases of the clear key empty digit and notes and mark the cell dirty; cell 3 stands for
    // the board.
    for (int16_t clear : {int16_t{'C'}, int16_t{'c'}}) {
        board.cells[3] = 4;
        board.cell_flags[3] = 0x011;
        EXPECT_EQ(key(clear), 1);
        EXPECT_EQ(board.cells[3], 0);
        EXPECT_EQ(board.cell_flags[3], CELL_DIRTY);
    }
}

TEST_F(Commands, NewGameLoadsFromTheLibraryOrLeavesTheBoardWithoutOne) {
    board.cells[0] = 9;
    game_board before = board;
    // A new game without a library still reports the key as taken but leaves the board alone.
    EXPECT_EQ(key('n'), 1); // no library file yet
    EXPECT_TRUE(same_board(board, before));

    std::vector<uint8_t> record(LIBRARY_RECORD_SIZE, 0x00);
    record[20] = 0x50; // position 40, the centre cell: given 5 either way round
    write_bytes(library, record);
    for (int16_t code : {int16_t{'N'}, int16_t{'n'}}) {
        board.cells[0] = 9;
        EXPECT_EQ(key(code), 1);
        EXPECT_EQ(board.cells[0], 0);
        EXPECT_EQ(board.cells[4 * 9 + 4], 5);
        EXPECT_TRUE(board.cell_flags[4 * 9 + 4] & CELL_GIVEN);
    }
}

// The key pushed at the first idle call is what closes the box. It must not select 7, and it must
// be consumed, leaving the key buffer empty. Every cell is then marked for redraw.
TEST_F(Commands, TheHelpBoxWaitsAndTheKeyThatClosesItDoesNothingElse) {
    board.selected_digit = 2;
    state.key_at_idle = '7';
    auto before = screen();
    EXPECT_EQ(key(KEY_F1), 1);
    EXPECT_GE(state.idle_calls, 1);
    EXPECT_EQ(board.selected_digit, 2);
    EXPECT_EQ(machine_key_count(), 0u);
    for (uint16_t flags : board.cell_flags) {
        EXPECT_TRUE(flags & CELL_DIRTY);
    }
    // The box covers text columns 12..34 of rows 3..20 and nothing else.
    auto after = screen();
    int changed_inside = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // Text columns 12..34 and rows 3..20 at 8 pixels a cell are x 96..279 and y 24..167.
            // The second rectangle is skipped because the pointer, drawn at the centre, may change
            // pixels there.
            bool inside = x >= 96 && x < 280 && y >= 24 && y < 168;
            bool cursor = x >= 150 && x < 175 && y >= 95 && y < 125; // centred pointer
            if (!inside && !cursor) {
                ASSERT_EQ(after[y * 320 + x], before[y * 320 + x]) << x << "," << y;
            }
            changed_inside += inside && after[y * 320 + x] != before[y * 320 + x];
        }
    }
    // More than 1000 changed pixels shows that a box was actually drawn inside its rectangle.
    EXPECT_GT(changed_inside, 1000);
    EXPECT_TRUE(machine_mouse_cursor_shown());
}

TEST_F(Commands, SaveWritesTheFilePausesAboutASecondAndYields) {
    board.selected_digit = 8;
    board.cells[10] = 3;
    board.cell_flags[10] = 0x104;
    uint32_t start = clock_hundredths();
    EXPECT_EQ(key(KEY_F5), 1);
    uint32_t end = clock_hundredths();
    // About a second of pause: 90 to 200 hundredths of the machine's clock. The at least 20 idle
    // calls show that the wait yields instead of spinning.
    EXPECT_GE(end - start, 90u);
    EXPECT_LE(end - start, 200u);
    EXPECT_GE(state.idle_calls, 20) << "the pause must give its time away";
    // After saving, path_buffer holds the save file's full name.
    EXPECT_STREQ(path_buffer, dir.file("ninegrid.sav").c_str());
    std::vector<uint8_t> bytes = read_bytes(dir.file("ninegrid.sav"));
    // 163 bytes: the selected digit and then 81 two-byte entries.
    ASSERT_EQ(bytes.size(), 163u);
    EXPECT_EQ(bytes[0], 8);
    // Column 1, row 1 is entry 10 in row order: notes 0x104 and digit 3.
    EXPECT_EQ(bytes[1 + 2 * 10], 0x10);
    EXPECT_EQ(bytes[2 + 2 * 10], 0x43);
    for (uint16_t flags : board.cell_flags) {
        EXPECT_TRUE(flags & CELL_DIRTY);
    }
    EXPECT_TRUE(machine_mouse_cursor_shown());
}

TEST_F(Commands, AFailedSaveSaysSoInABoxOfTheSameSize) {
    // The saved message, then the failure message, each drawn over the same
    // coloured screen: the boxes are solid blocks over the same character
    // cells, and their texts differ.
    auto paint = [this] {
        // The pointer is hidden while the screen is filled with colour 100 and shown again
        // afterwards.
        mouse_hide();
        video_clear(surface, 100);
        mouse_show();
    };
    paint();
    auto blank = screen();
    EXPECT_EQ(key(KEY_F5), 1);
    auto saved = screen();
    paint();
    // A directory that does not exist makes the second save fail.
    std::strcpy(path_buffer, (dir.path / "missing" / "").string().c_str());
    directory_length = static_cast<int16_t>(std::strlen(path_buffer));
    uint32_t start = clock_hundredths();
    EXPECT_EQ(key(KEY_F5), 1);
    EXPECT_GE(clock_hundredths() - start, 90u);
    auto failed = screen();
    int differing = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // The message box is x 128..239, y 80..103, which is text columns 16..29 of rows
            // 10..12. Outside it, both screens must still show colour 100.
            bool box = x >= 128 && x < 240 && y >= 80 && y < 104;
            bool cursor = x >= 150 && x < 175 && y >= 95 && y < 125;
            if (cursor) {
                continue;
            }
            if (!box) {
                ASSERT_EQ(failed[y * 320 + x], 100) << x << "," << y;
                ASSERT_EQ(saved[y * 320 + x], 100) << x << "," << y;
            } else if (y < 88 || y >= 96) {
                // The blank lines above and below the text.
                ASSERT_NE(saved[y * 320 + x], 100) << x << "," << y;
                ASSERT_NE(failed[y * 320 + x], 100) << x << "," << y;
            } else {
                differing += failed[y * 320 + x] != saved[y * 320 + x];
            }
        }
    }
    EXPECT_GT(differing, 20) << "the failure must not read like a save";
    // Confirms that the fill itself took effect before either message was drawn.
    EXPECT_EQ(blank[0], 100);
}

TEST_F(Commands, LoadRestoresTheSavedBoardAndWithoutAFileChangesNothing) {
    game_board before = board;
    // With no save file, loading is taken but changes nothing.
    EXPECT_EQ(key(KEY_F7), 1);
    EXPECT_TRUE(same_board(board, before));

    board.selected_digit = 6;
    board.cells[20] = 2;
    board.cell_flags[20] = CELL_GIVEN;
    board.cell_flags[30] = 0x0AA;
    game_board saved = board;
    path_append(path_buffer, directory_length, "ninegrid.sav");
    ASSERT_EQ(save_game(&board, path_buffer), 0);
    // With another name in the buffer, the load has to build the save file's path itself from
    // directory_length.
    path_append(path_buffer, directory_length, "ninegrid.lev"); // another name in the buffer

    board_reset(&board);
    board.cells[5] = 1;
    EXPECT_EQ(key(KEY_F7), 1);
    EXPECT_EQ(std::memcmp(board.cells, saved.cells, sizeof board.cells), 0);
    for (int i = 0; i < 81; ++i) {
        // Every loaded cell keeps its saved flags plus CELL_DIRTY, and selector_dirty 0x1FF marks
        // all nine buttons for redraw.
        EXPECT_EQ(board.cell_flags[i], saved.cell_flags[i] | CELL_DIRTY) << i;
    }
    EXPECT_EQ(board.selected_digit, 6);
    EXPECT_EQ(board.selector_dirty, 0x1FF);
}

} // namespace
