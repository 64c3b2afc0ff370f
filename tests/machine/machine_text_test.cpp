// Text written to standard output in the graphics modes: drawn by the BIOS
// into 8x8 cells at the cursor of page 0.
#include "platform/pc.h"
#include "support/machine_power.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

void set_mode(uint8_t mode) {
    pc_regs regs{pc_word(0x00, mode), 0, 0, 0};
    pc_int10(&regs);
}

// Function 2 with BH zero sets the cursor of page 0, the row in DH and the column in DL.
// set_cursor(3, 12) thus picks the cell whose top-left pixel is (96, 24).
void set_cursor(uint8_t row, uint8_t column) {
    pc_regs regs{0x0200, 0x0000, 0, pc_word(row, column)};
    pc_int10(&regs);
}

// Sends text through the machine's standard output; in graphics modes the first test shows it is
// drawn on screen and not passed to the host's write hook.
void print(const std::string& text) {
    pc_stdout(text.data(), text.size());
}

std::vector<uint8_t> screen() {
    std::vector<uint8_t> indices(64000);
    uint8_t rgb[768];
    EXPECT_TRUE(machine_display(indices.data(), rgb));
    return indices;
}

// The 64 colour indices of the cell at row, column.
std::vector<uint8_t> cell(const std::vector<uint8_t>& pixels, int row, int column) {
    // Rows and columns count 8-pixel cells on the 320-wide screen: cell (3, 12) starts at offset
    // 24 * 320 + 96.
    std::vector<uint8_t> out;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            out.push_back(pixels[(row * 8 + y) * 320 + column * 8 + x]);
        }
    }
    return out;
}

int count(const std::vector<uint8_t>& pixels, uint8_t colour) {
    int n = 0;
    for (uint8_t p : pixels) {
        n += p == colour;
    }
    return n;
}

class MachineText : public ::testing::Test {
  protected:
    void SetUp() override { machine_test_power_on(&host, machine_test_config()); }
    machine_test_host host;
};

TEST_F(MachineText, CharactersPaintWholeCellsFromTheCursorOn) {
    struct Case {
        uint8_t mode;
        uint8_t background; // what the screen held before
        uint8_t foreground; // the colour text is drawn in
    };
    // Mode 13h draws text in 15 and mode 04h in 3. Multiplying by 0x55 repeats the 2-bit
    // background in all four pixels of a byte, so 2 gives 0xAA.
    for (Case c : {Case{0x13, 9, 15}, Case{0x04, 2, 3}}) {
        set_mode(c.mode);
        if (c.mode == 0x13) {
            std::memset(pc_memory(0xA000, 0), c.background, 64000);
        } else {
            std::memset(pc_memory(0xB800, 0), c.background * 0x55, 0x4000);
        }
        set_cursor(3, 12);
        print("A B");
        std::vector<uint8_t> pixels = screen();
        std::vector<uint8_t> a = cell(pixels, 3, 12);
        std::vector<uint8_t> space = cell(pixels, 3, 13);
        std::vector<uint8_t> b = cell(pixels, 3, 14);
        // Each cell is painted whole: foreground on colour 0.
        EXPECT_GT(count(a, c.foreground), 0);
        EXPECT_EQ(count(a, c.foreground) + count(a, 0), 64);
        EXPECT_EQ(count(space, 0), 64);
        EXPECT_GT(count(b, c.foreground), 0);
        EXPECT_EQ(count(b, c.foreground) + count(b, 0), 64);
        EXPECT_NE(a, b);
        // Nothing else changed: the first cell starts at pixel (96, 24).
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                // The three cells from column 12 cover x 96 to 119 on pixel rows 24 to 31.
                bool inside = y >= 24 && y < 32 && x >= 96 && x < 120;
                if (!inside) {
                    ASSERT_EQ(pixels[y * 320 + x], c.background) << x << "," << y;
                }
            }
        }
        // The cursor moved on by three cells.
        print("A");
        EXPECT_EQ(cell(screen(), 3, 15), a);
    }
    // In graphics modes the text went only to the screen, never to the host's stdout hook.
    EXPECT_TRUE(host.stdout_text.empty());
}

TEST_F(MachineText, EveryPrintableCharacterHasItsOwnGlyph) {
    set_mode(0x13);
    std::vector<std::vector<uint8_t>> glyphs;
    // Codes 33 to 126; space is left out since it draws no foreground. Each glyph is compared with
    // every earlier one.
    for (int code = 33; code <= 126; ++code) {
        set_cursor(0, 0);
        std::string one(1, static_cast<char>(code));
        print(one);
        std::vector<uint8_t> drawn = cell(screen(), 0, 0);
        EXPECT_GT(count(drawn, 15), 0) << one;
        for (const auto& other : glyphs) {
            EXPECT_NE(drawn, other) << one;
        }
        glyphs.push_back(drawn);
    }
}

TEST_F(MachineText, CarriageReturnAndLineFeedMoveTheCursorLikeATeletype) {
    set_mode(0x13);
    set_cursor(5, 7);
    // CR returns to column 0 and LF goes down one row, so z lands in cell (6, 0), while cell (6,
    // 7) and cell (5, 9) stay empty.
    print("xy\r\nz");
    std::vector<uint8_t> pixels = screen();
    // z drawn again at home gives the reference glyph to compare with.
    set_cursor(0, 0);
    print("z");
    std::vector<uint8_t> z = cell(screen(), 0, 0);
    EXPECT_EQ(cell(pixels, 6, 0), z);
    EXPECT_EQ(count(cell(pixels, 6, 7), 15), 0);
    EXPECT_EQ(count(cell(pixels, 5, 9), 15), 0);
}

TEST_F(MachineText, ALineRunsOnIntoTheNextRowAtColumnForty) {
    set_mode(0x13);
    // Mode 13h has 40 columns, so the N after an M at column 39 goes to row 11, column 0.
    set_cursor(10, 39);
    print("MN");
    std::vector<uint8_t> pixels = screen();
    set_cursor(0, 0);
    print("N");
    EXPECT_EQ(cell(pixels, 11, 0), cell(screen(), 0, 0));
}

TEST_F(MachineText, ModeSetPutsTheCursorHome) {
    set_mode(0x13);
    set_cursor(20, 30);
    // Setting the same mode again moves the cursor from (20, 30) back to (0, 0).
    set_mode(0x13);
    print("Q");
    EXPECT_GT(count(cell(screen(), 0, 0), 15), 0);
}

TEST_F(MachineText, CursorOffTheScreenDrawsNothing) {
    set_mode(0x13);
    // Row 25 is one past the last row and column 40 one past the last column; the screen stays all
    // zero.
    set_cursor(25, 0);
    print("W");
    set_cursor(0, 40);
    print("W");
    EXPECT_EQ(count(screen(), 0), 64000);
}

} // namespace
