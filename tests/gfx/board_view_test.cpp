// The board view on the emulated PC: where cells, digits, notes and buttons
// land on the screen, in which colours, and that only marked items are
// redrawn. Expected coordinates are written out as numbers, not taken from
// the view's own geometry helpers.
#include "gfx/board_view.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "game/board.h"
#include "gfx/glyphs.h"
#include "gfx/video.h"
#include "input/mouse.h"
#include "platform/machine/machine.h"
#include "support/machine_power.h"

namespace {

// Top-left corners of the cell frames. Frames are 22 pixels wide and 19 tall. Inside a box the
// next frame starts on the previous one's last line (90 + 21 = 111). Across a box border it starts
// one pixel later (132 + 21 = 153, then 154), which gives the doubled lines.
constexpr int FRAME_X[9] = {90, 111, 132, 154, 175, 196, 218, 239, 260};
constexpr int FRAME_Y[9] = {17, 35, 53, 72, 90, 108, 127, 145, 163};

// Colour indices the view draws with in each mode; the CGA ones are within its four-colour
// palette.
struct scheme {
    int outline, given_fill, fill, selected_outline, selected_fill, button_outline, button_fill;
};
constexpr scheme VGA = {8, 28, 30, 6, 15, 7, 28};
constexpr scheme CGA = {0, 1, 3, 2, 3, 0, 3};

// A flags value of 0 opens the surface without SURFACE_DOUBLE_BUFFER.
struct view_case {
    uint16_t mode;
    uint16_t flags;
};

class BoardView : public testing::TestWithParam<view_case> {
  protected:
    // Every cell is marked, so the first draw_board paints the whole board.
    void SetUp() override {
        machine_test_power_on(machine_test_config());
        surface = video_open(GetParam().mode, GetParam().flags);
        ASSERT_NE(surface, nullptr);
        board_reset(&board);
        board_mark_all_dirty(&board);
    }
    void TearDown() override {
        if (surface != nullptr) {
            video_close(surface);
        }
    }

    bool vga() const { return GetParam().mode == MODE_VGA_256; }
    const scheme& colours() const { return vga() ? VGA : CGA; }

    // What the display shows, as colour indices.
    void grab() { ASSERT_TRUE(machine_display(screen.data(), rgb.data())); }
    // The display is 320 pixels wide, one index per pixel.
    int at(int x, int y) const { return screen[y * 320 + x]; }

    // The colour a shade of a glyph drawn with base 16 shows in, or `under`
    // where the glyph is transparent.
    int shade_colour(int shade, int cap, int under) const {
        // In CGA, shades 0 to 6 turn black and lighter shades let the fill show through.
        if (!vga()) {
            return shade <= 6 ? 0 : under;
        }
        if (shade == 15) {
            return under;
        }
        // With cap 12, shades 13 and 14 both give 28, which is the VGA given fill. A cap of 255
        // leaves every shade below 15 as it is.
        return 16 + (shade > cap ? cap : shade);
    }

    // Glyphs are stored row by row. The first wrong pixel stops the test and reports where it is.
    void expect_glyph(const uint8_t* glyph, int width, int height, int x, int y, int cap,
                      int under) {
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                ASSERT_EQ(at(x + column, y + row),
                          shade_colour(glyph[row * width + column], cap, under))
                    << "glyph pixel " << column << "," << row << " at " << x + column << ","
                    << y + row;
            }
        }
    }

    video_surface* surface = nullptr;
    game_board board{};
    std::array<uint8_t, 64000> screen{};
    std::array<uint8_t, 768> rgb{};
};

// Each frame is checked at the middle of all four edges and at two inner corners. A reset board
// has no given cells, so every inner pixel should show the plain fill.
TEST_P(BoardView, FramesCoverTheGridWithoutGapsAndBoxBordersAreDoubled) {
    draw_board(surface, &board);
    grab();
    const scheme& c = colours();
    for (int col = 0; col < 9; ++col) {
        for (int row = 0; row < 9; ++row) {
            int x0 = FRAME_X[col];
            int y0 = FRAME_Y[row];
            EXPECT_EQ(at(x0, y0 + 9), c.outline) << col << "," << row;
            EXPECT_EQ(at(x0 + 21, y0 + 9), c.outline) << col << "," << row;
            EXPECT_EQ(at(x0 + 10, y0), c.outline) << col << "," << row;
            EXPECT_EQ(at(x0 + 10, y0 + 18), c.outline) << col << "," << row;
            EXPECT_EQ(at(x0 + 1, y0 + 1), c.fill) << col << "," << row;
            EXPECT_EQ(at(x0 + 20, y0 + 17), c.fill) << col << "," << row;
        }
    }
    // Between boxes two lines stand side by side; inside a box one.
    for (int x : {153, 154, 217, 218}) {
        EXPECT_EQ(at(x, 25), c.outline) << x;
    }
    // 111 is the only line between columns 0 and 1, so 112 is already inside column 1.
    EXPECT_EQ(at(112, 25), c.fill);
    for (int y : {71, 72, 126, 127}) {
        EXPECT_EQ(at(100, y), c.outline) << y;
    }
    // In VGA nothing on the grid is background (0); outside the grid and
    // the buttons everything still is.
    if (vga()) {
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                // The grid runs from 90 to 260 + 21 across and from 17 to 163 + 18 down. The
                // buttons span the range that button_test checks.
                bool grid = x >= 90 && x <= 281 && y >= 17 && y <= 181;
                bool buttons = x >= 35 && x <= 54 && y >= 11 && y <= 187;
                if (grid) {
                    ASSERT_NE(at(x, y), 0) << x << "," << y;
                } else if (!buttons) {
                    ASSERT_EQ(at(x, y), 0) << x << "," << y;
                }
            }
        }
    }
}

// Digits are drawn 7 pixels right of and 3 below the frame corner. A given digit's shades are
// capped at 12. The entered 9 lands at 267,166 and is not capped.
TEST_P(BoardView, GivenAndEnteredDigitsUseTheirFillAndCap) {
    board.cells[0] = 1; // column 0, row 0
    board.cell_flags[0] |= CELL_GIVEN;
    board.cells[8 * 9 + 8] = 9; // column 8, row 8, entered
    draw_board(surface, &board);
    grab();
    const scheme& c = colours();
    expect_glyph(digit_glyphs[0], 9, 13, 97, 20, 12, c.given_fill);
    EXPECT_EQ(at(91, 18), c.given_fill);
    expect_glyph(digit_glyphs[8], 9, 13, 267, 166, 255, c.fill);
    EXPECT_EQ(at(281, 181), c.outline);
}

TEST_P(BoardView, NotesShowInThreeRowsOnlyWhileTheCellHoldsNoDigit) {
    board.cell_flags[0] |= 0x1FF;         // every note in column 0, row 0
    board.cell_flags[1 * 9 + 1] |= 0x010; // note 5 in column 1, row 1
    draw_board(surface, &board);
    grab();
    const scheme& c = colours();
    // Note d sits 2 + 6 * ((d - 1) % 3) pixels right of the corner and 1 + 6 * ((d - 1) / 3)
    // below. Note 5 therefore lands at 8,7 from the corner, at 119,42 in column 1, row 1.
    for (int d = 1; d <= 9; ++d) {
        int x = 92 + 6 * ((d - 1) % 3);
        int y = 18 + 6 * ((d - 1) / 3);
        expect_glyph(note_glyphs[d - 1], 4, 5, x, y, 255, c.fill);
    }
    expect_glyph(note_glyphs[4], 4, 5, 111 + 8, 35 + 7, 255, c.fill);
    EXPECT_EQ(at(111 + 2, 35 + 1), c.fill); // note 1 is not set there

    // A digit hides the notes; erasing it brings them back.
    board.cells[0] = 7;
    // Without the mark, the next draw would leave the cell unchanged.
    board.cell_flags[0] |= CELL_DIRTY;
    draw_board(surface, &board);
    grab();
    expect_glyph(digit_glyphs[6], 9, 13, 97, 20, 255, c.fill);
    EXPECT_EQ(at(92, 22), c.fill); // where the stem of note 1 was
    board.cells[0] = 0;
    board.cell_flags[0] |= CELL_DIRTY;
    draw_board(surface, &board);
    grab();
    expect_glyph(note_glyphs[0], 4, 5, 92, 18, 255, c.fill);
}

// A value of 12 in a cell that is not given still shows the cell's notes. A given cell holding 15
// shows only its fill across the whole inside, 112..131 by 18..34.
TEST_P(BoardView, ACellValueAbove9IsDrawnAsAnEmptyCellOrAsABareGivenCell) {
    board.cells[0] = 12;
    board.cell_flags[0] |= 0x001;
    board.cells[9] = 15; // column 1, row 0, given: no glyph exists for it
    board.cell_flags[9] |= CELL_GIVEN;
    draw_board(surface, &board);
    grab();
    const scheme& c = colours();
    expect_glyph(note_glyphs[0], 4, 5, 92, 18, 255, c.fill);
    for (int y = 18; y <= 34; ++y) {
        for (int x = 112; x <= 131; ++x) {
            ASSERT_EQ(at(x, y), c.given_fill) << x << "," << y;
        }
    }
}

TEST_P(BoardView, ButtonsShowTheSelectionAndOnlyMarkedButtonsAreRedrawn) {
    board.selected_digit = 3;
    draw_board(surface, &board);
    grab();
    const scheme& c = colours();
    for (int k = 0; k < 9; ++k) {
        // Buttons are 17 rows tall, from y0 to y0 + 16, stacked 20 rows apart, so rows y0 + 17 to
        // y0 + 19 stay background. The ninth button ends at 187.
        int y0 = 11 + 20 * k;
        bool selected = k == 2;
        EXPECT_EQ(at(35, y0 + 8), selected ? c.selected_outline : c.button_outline) << k;
        EXPECT_EQ(at(54, y0 + 16), selected ? c.selected_outline : c.button_outline) << k;
        EXPECT_EQ(at(36, y0 + 1), selected ? c.selected_fill : c.button_fill) << k;
        expect_glyph(digit_glyphs[k], 9, 13, 41, y0 + 2, selected ? 255 : 12,
                     selected ? c.selected_fill : c.button_fill);
        EXPECT_EQ(at(45, y0 + 17), 0) << k; // background rows between buttons
    }
    EXPECT_EQ(at(35, 187), c.button_outline);
    EXPECT_EQ(at(35, 188), 0);

    // Selecting 7 while 3 is selected marks bits 2 and 6.
    board_select_digit(&board, 7);
    EXPECT_EQ(board.selector_dirty, (1u << 2) | (1u << 6));
    // A button whose mark is missing keeps what it showed.
    board.selected_digit = 1;
    // Only button 3 is marked, so button 1 keeps its unselected look even though 1 is now
    // selected. The draw then clears the mark.
    board.selector_dirty = 1u << 2;
    draw_board(surface, &board);
    grab();
    EXPECT_EQ(at(35, 11 + 8), c.button_outline); // digit 1: not marked, not redrawn
    EXPECT_EQ(at(35, 51 + 8), c.button_outline); // digit 3: redrawn unselected
    EXPECT_EQ(board.selector_dirty, 0);
}

// Once the first draw has cleared every mark, the 4 put in cell 0 is not shown. The pixel 101,25
// falls inside that digit's glyph area. The marked cell 10 (column 1, row 1) is drawn at 118,38.
TEST_P(BoardView, OnlyMarkedCellsAreRedrawnAndEveryMarkIsCleared) {
    board.selector_dirty = 0x1FF;
    draw_board(surface, &board);
    for (uint16_t flags : board.cell_flags) {
        ASSERT_EQ(flags & CELL_DIRTY, 0);
    }
    EXPECT_EQ(board.selector_dirty, 0);

    board.cells[0] = 4; // not marked
    board.cells[10] = 4;
    board.cell_flags[10] |= CELL_DIRTY;
    draw_board(surface, &board);
    grab();
    const scheme& c = colours();
    EXPECT_EQ(at(101, 25), c.fill) << "an unmarked cell was redrawn";
    expect_glyph(digit_glyphs[3], 9, 13, 111 + 7, 35 + 3, 255, c.fill);
}

TEST_P(BoardView, TheCursorIsShownAfterwardsExactlyWhenItWasBefore) {
    // A nonzero result from mouse_reset is required before the cursor state can be checked. The
    // cursor starts hidden, and each draw_board must leave it shown or hidden as it found it.
    ASSERT_NE(mouse_reset(), 0);
    draw_board(surface, &board);
    EXPECT_FALSE(machine_mouse_cursor_shown());
    mouse_show();
    draw_board(surface, &board);
    EXPECT_TRUE(machine_mouse_cursor_shown());
    draw_board(surface, &board);
    EXPECT_TRUE(machine_mouse_cursor_shown());
}

INSTANTIATE_TEST_SUITE_P(Modes, BoardView,
                         testing::Values(view_case{MODE_VGA_256, SURFACE_DOUBLE_BUFFER},
                                         view_case{MODE_VGA_256, 0},
                                         view_case{MODE_CGA_4, SURFACE_DOUBLE_BUFFER},
                                         view_case{MODE_CGA_4, 0}),
                         [](const testing::TestParamInfo<view_case>& info) {
                             // The name is built from the mode and the buffering, for example
                             // VgaBuffered or CgaDirect.
                             return std::string(info.param.mode == MODE_VGA_256 ? "Vga" : "Cga") +
                                    (info.param.flags ? "Buffered" : "Direct");
                         });

// The pixel is written only to the back buffer, so the display shows 0 there until draw_board
// flips. It must flip even when no cell or button is marked.
TEST(BoardViewFlip, ACallWithNothingMarkedStillFlipsTheBuffer) {
    machine_test_power_on(machine_still_clock_config());
    video_surface* surface = video_open(MODE_VGA_256, SURFACE_DOUBLE_BUFFER);
    ASSERT_NE(surface, nullptr);
    game_board board{};
    board_reset(&board);
    board.selector_dirty = 0;
    surface->pixels[5 * 320 + 300] = 77;
    std::array<uint8_t, 64000> screen{};
    std::array<uint8_t, 768> rgb{};
    ASSERT_TRUE(machine_display(screen.data(), rgb.data()));
    EXPECT_EQ(screen[5 * 320 + 300], 0);
    draw_board(surface, &board);
    ASSERT_TRUE(machine_display(screen.data(), rgb.data()));
    EXPECT_EQ(screen[5 * 320 + 300], 77);
    video_close(surface);
}

// Digit glyphs are 9 by 13 shades (9 * 117 = 1053 bytes in all) and note glyphs 4 by 5 (9 * 20 =
// 180). Shade 15 is transparent. Notes use only 0 and 15, so they are either solid or see-through.
TEST(Glyphs, TablesHoldTheDrawnShapes) {
    // First and last rows of the first and last digit, and two notes.
    const uint8_t one_top[9] = {15, 15, 15, 15, 9, 0, 7, 15, 15};
    const uint8_t nine_bottom[9] = {15, 12, 4, 0, 1, 4, 13, 15, 15};
    EXPECT_EQ(std::memcmp(digit_glyphs[0], one_top, 9), 0);
    EXPECT_EQ(std::memcmp(digit_glyphs[8] + 12 * 9, nine_bottom, 9), 0);
    const uint8_t note_four[20] = {15, 15, 0, 15, 15, 0, 0,  15, 0, 15,
                                   0,  15, 0, 0,  0,  0, 15, 15, 0, 15};
    EXPECT_EQ(std::memcmp(note_glyphs[3], note_four, 20), 0);
    for (const auto& glyph : note_glyphs) {
        for (uint8_t shade : glyph) {
            EXPECT_TRUE(shade == 0 || shade == 15);
        }
    }
    EXPECT_EQ(sizeof digit_glyphs, 1053u);
    EXPECT_EQ(sizeof note_glyphs, 180u);
}

} // namespace
