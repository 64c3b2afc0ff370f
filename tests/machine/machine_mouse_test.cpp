// The mouse driver through INT 33h: reset, the hide counter, positions,
// release data that is read once, and the cursor it draws into video
// memory.
#include "platform/pc.h"
#include "support/machine_power.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Calls INT 33h with only AX and BX set and CX, DX zero, and returns the registers as the driver
// left them, so a test reads each answer from the returned copy.
pc_regs mouse(uint16_t ax, uint16_t bx = 0) {
    pc_regs regs{ax, bx, 0, 0};
    pc_int33(&regs);
    return regs;
}

// Puts the mode number in AL with AH zero, the BIOS set-mode request; these tests use it for modes
// 13h, 04h and 03h.
void set_mode(uint8_t mode) {
    pc_regs regs{pc_word(0x00, mode), 0, 0, 0};
    pc_int10(&regs);
}

// Fetches the shown picture as 320 by 200 colour indices. The palette lands in a local buffer and
// is dropped. A false answer fails the calling test, but the vector is still returned.
std::vector<uint8_t> screen() {
    std::vector<uint8_t> indices(64000);
    uint8_t rgb[768];
    EXPECT_TRUE(machine_display(indices.data(), rgb));
    return indices;
}

// Fills mode 13h memory with a pattern nothing else draws.
std::vector<uint8_t> fill_pattern() {
    // Writes straight into segment A000h and returns a copy taken while no cursor is drawn, so
    // later screens are compared against bare memory. Values run from 16 to 215, (i * 7) % 200 +
    // 16, clear of the colours 0 and 15 the cursor uses; pixel 1, for example, gets 23.
    uint8_t* vga = pc_memory(0xA000, 0);
    for (int i = 0; i < 64000; ++i) {
        vga[i] = static_cast<uint8_t>(16 + (i * 7) % 200);
    }
    return std::vector<uint8_t>(vga, vga + 64000);
}

// Pixels that differ between two screens, as x, y pairs.
std::vector<std::pair<int, int>> changes(const std::vector<uint8_t>& a,
                                         const std::vector<uint8_t>& b) {
    // Walks the 64000 bytes in row order and turns each differing offset back into coordinates:
    // offset 16100 gives x 100, y 50.
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < 64000; ++i) {
        if (a[i] != b[i]) {
            out.push_back({i % 320, i / 320});
        }
    }
    return out;
}

// Every test starts on a freshly powered machine in mode 13h, so the cursor tests have a graphics
// picture and power-on mouse state.
class MachineMouse : public ::testing::Test {
  protected:
    void SetUp() override {
        machine_test_power_on(&host, machine_test_config());
        set_mode(0x13);
    }
    machine_test_host host;
};

TEST_F(MachineMouse, ResetAnswersInstalledWithTwoButtonsAndHides) {
    // Reset answers 0xFFFF in AX and the button count in BX, and leaves the cursor hidden until
    // function 1 shows it.
    pc_regs regs = mouse(0x0000);
    EXPECT_EQ(regs.ax, 0xFFFF);
    EXPECT_EQ(regs.bx, 2);
    EXPECT_FALSE(machine_mouse_cursor_shown());
    mouse(0x0001);
    EXPECT_TRUE(machine_mouse_cursor_shown());
    mouse(0x0000); // a second reset hides it again
    EXPECT_FALSE(machine_mouse_cursor_shown());
}

// Built without the fixture because the mouse must be turned off in the configuration before power
// on.
TEST(MachineNoMouse, ResetAnswersNotInstalled) {
    machine_test_host host;
    machine_config config = machine_test_config();
    config.has_mouse = false;
    machine_test_power_on(&host, config);
    set_mode(0x13);
    // Every register starts non-zero, so the test can see that only AX changes, to zero, while BX
    // keeps what was passed.
    pc_regs regs{0x0000, 0x1234, 0x5678, 0x9ABC};
    pc_int33(&regs);
    EXPECT_EQ(regs.ax, 0x0000);
    EXPECT_EQ(regs.bx, 0x1234);
    mouse(0x0001);
    EXPECT_FALSE(machine_mouse_cursor_shown());
    // Compared with an all-zero screen, since the mode set cleared memory and a show without a
    // driver must draw nothing.
    EXPECT_EQ(changes(screen(), std::vector<uint8_t>(64000, 0)).size(), 0u);
}

TEST_F(MachineMouse, HideCounterNestsAndNeverGoesAboveZero) {
    // Reset first, so the hide counter starts at -1 as the first step expects.
    mouse(0x0000);
    struct Step {
        uint16_t function;
        bool shown_after;
    };
    // Each show adds one but stops at zero, each hide takes one off, and the cursor is visible
    // only while the counter is zero.
    const Step steps[] = {
        {0x0001, true},  // -1 -> 0
        {0x0002, false}, // 0 -> -1
        {0x0002, false}, // -2
        {0x0001, false}, // -1
        {0x0001, true},  // 0
        {0x0001, true},  // stays 0
        {0x0001, true},  // stays 0
        {0x0002, false}, // one hide is enough: -1
        {0x0001, true},
    };
    // Counts steps only so a failure message can name the step.
    int i = 0;
    for (Step s : steps) {
        mouse(s.function);
        EXPECT_EQ(machine_mouse_cursor_shown(), s.shown_after) << "step " << i;
        ++i;
    }
}

TEST_F(MachineMouse, PositionAndButtonsHeld) {
    mouse(0x0000);
    // Function 3 gives the held buttons in BX and the position in CX, DX. X runs over 0 to 639,
    // twice the 320 pixels, and y over 0 to 199, so the reset centre reads (320, 100).
    pc_regs regs = mouse(0x0003);
    EXPECT_EQ(regs.bx, 0);
    EXPECT_EQ(regs.cx, 320); // centred by the reset
    EXPECT_EQ(regs.dx, 100);
    // Moves take absolute coordinates; out-of-range values are clamped, -5 to 0 and 500 to 199.
    machine_mouse_move(-5, 500); // clamped
    // Button 1 shows as bit 1 in BX, value 2; with button 0 held as well, BX reads 3.
    machine_mouse_button(1, true);
    regs = mouse(0x0003);
    EXPECT_EQ(regs.bx, 2);
    EXPECT_EQ(regs.cx, 0);
    EXPECT_EQ(regs.dx, 199);
    machine_mouse_move(1000, -1);
    machine_mouse_button(0, true);
    regs = mouse(0x0003);
    EXPECT_EQ(regs.bx, 3);
    EXPECT_EQ(regs.cx, 639);
    EXPECT_EQ(regs.dx, 0);
}

TEST_F(MachineMouse, AReleaseIsReportedOnceThenCleared) {
    mouse(0x0000);
    machine_mouse_move(100, 40);
    machine_mouse_button(0, true);
    machine_mouse_move(120, 50);
    machine_mouse_button(0, false);
    machine_mouse_move(300, 150);
    // Function 6 for the button in BX gives the buttons held now in AX, the release count in BX
    // and where the last release happened in CX, DX: (120, 50), not the later (300, 150). Reading
    // clears the count.
    pc_regs regs = mouse(0x0006, 0);
    EXPECT_EQ(regs.ax, 0);
    EXPECT_EQ(regs.bx, 1);
    EXPECT_EQ(regs.cx, 120);
    EXPECT_EQ(regs.dx, 50);
    regs = mouse(0x0006, 0);
    EXPECT_EQ(regs.bx, 0);
    // The right button saw nothing.
    EXPECT_EQ(mouse(0x0006, 1).bx, 0);
}

TEST_F(MachineMouse, ReleasesAreCountedWithTheLatestPosition) {
    mouse(0x0000);
    for (int i = 0; i < 3; ++i) {
        machine_mouse_move(10 * i, 5 * i);
        machine_mouse_button(1, true);
        machine_mouse_button(1, false);
    }
    // Releasing a button that is already up is not counted, so BX is 3 and the position is that of
    // the third release, i = 2: (20, 10).
    machine_mouse_button(1, false); // up again: not a release
    pc_regs regs = mouse(0x0006, 1);
    EXPECT_EQ(regs.bx, 3);
    EXPECT_EQ(regs.cx, 20);
    EXPECT_EQ(regs.dx, 10);
}

TEST_F(MachineMouse, ReleaseDataTellsWhichButtonsAreHeldNow) {
    mouse(0x0000);
    machine_mouse_button(0, true);
    machine_mouse_button(1, true);
    machine_mouse_button(0, false); // left released while right held
    // AX reads 2 because the right button is still down when the left release is read.
    pc_regs regs = mouse(0x0006, 0);
    EXPECT_EQ(regs.ax, 2);
    EXPECT_EQ(regs.bx, 1);
    machine_mouse_button(1, false);
    regs = mouse(0x0006, 1);
    EXPECT_EQ(regs.ax, 0);
    EXPECT_EQ(regs.bx, 1);
    // A button pressed again after its release: the release is counted and
    // the button shows as held.
    machine_mouse_button(0, true);
    machine_mouse_button(0, false);
    machine_mouse_button(0, true);
    // Press, release, press again: one release is counted, and AX shows button 0 held, value 1.
    regs = mouse(0x0006, 0);
    EXPECT_EQ(regs.ax, 1);
    EXPECT_EQ(regs.bx, 1);
}

TEST_F(MachineMouse, ResetForgetsReleases) {
    machine_mouse_button(0, true);
    machine_mouse_button(0, false);
    // Reset drops the release that happened before it.
    mouse(0x0000);
    EXPECT_EQ(mouse(0x0006, 0).bx, 0);
}

TEST_F(MachineMouse, CursorIsDrawnAndRestoredWithoutATrace) {
    mouse(0x0000);
    std::vector<uint8_t> pattern = fill_pattern();
    machine_mouse_move(200, 50);                     // pixel (100, 50)
    EXPECT_TRUE(changes(screen(), pattern).empty()); // still hidden
    mouse(0x0001);
    std::vector<uint8_t> shown = screen();
    // Every changed pixel must lie in the 16 by 16 box that starts at the hot spot and runs right
    // and down, and must be 0 or 15, with at least one white pixel.
    auto drawn = changes(shown, pattern);
    ASSERT_FALSE(drawn.empty());
    bool white = false;
    for (auto [x, y] : drawn) {
        EXPECT_GE(x, 100);
        EXPECT_LT(x, 100 + 16);
        EXPECT_GE(y, 50);
        EXPECT_LT(y, 50 + 16);
        uint8_t colour = shown[y * 320 + x];
        EXPECT_TRUE(colour == 0 || colour == 15) << int(colour);
        white = white || colour == 15;
    }
    EXPECT_TRUE(white);
    EXPECT_EQ(shown[50 * 320 + 100], 0); // the tip, on the hot spot, in outline colour
    // Moving it leaves nothing behind at the old place.
    machine_mouse_move(400, 120);
    // After the move to pixel (200, 120), every difference from the pattern lies at or beyond that
    // point, so the old spot was given back its saved pixels.
    auto moved = changes(screen(), pattern);
    ASSERT_FALSE(moved.empty());
    for (auto [x, y] : moved) {
        EXPECT_GE(x, 200);
        EXPECT_GE(y, 120);
    }
    // Hiding restores the saved pixels, and the screen again equals the pattern exactly.
    mouse(0x0002);
    EXPECT_TRUE(changes(screen(), pattern).empty());
}

TEST_F(MachineMouse, AWriteUnderTheShownCursorIsUndoneWhenItMoves) {
    mouse(0x0000);
    std::vector<uint8_t> pattern = fill_pattern();
    machine_mouse_move(200, 50);
    mouse(0x0001);
    uint8_t* vga = pc_memory(0xA000, 0);
    vga[55 * 320 + 101] = 7; // under the arrow
    vga[55 * 320 + 140] = 7; // well away from it
    // The move puts back what was saved under the old arrow. The 7 written at (101, 55) while the
    // cursor covered it is replaced by the saved pattern value, while the write outside the arrow
    // stays.
    machine_mouse_move(600, 180);
    std::vector<uint8_t> now = screen();
    EXPECT_EQ(now[55 * 320 + 101], pattern[55 * 320 + 101]); // the trace
    EXPECT_EQ(now[55 * 320 + 140], 7);
    // Hidden around the write, it stays.
    mouse(0x0002);
    machine_mouse_move(200, 50);
    mouse(0x0001);
    mouse(0x0002);
    // Written while the cursor is hidden, the 7 becomes part of what the next show saves, so the
    // later move restores 7 rather than the pattern.
    vga[55 * 320 + 101] = 7;
    mouse(0x0001);
    machine_mouse_move(600, 180);
    EXPECT_EQ(screen()[55 * 320 + 101], 7);
}

TEST_F(MachineMouse, CursorIsClippedAtTheScreenEdges) {
    mouse(0x0000);
    std::vector<uint8_t> pattern = fill_pattern();
    // The right edge, the bottom line and the corner: the arrow must be cut off there rather than
    // wrap into the next row or run past the 64000 bytes.
    for (auto [mx, my] : {std::pair{639, 100}, std::pair{400, 199}, std::pair{639, 199}}) {
        machine_mouse_move(mx, my);
        mouse(0x0001);
        std::vector<uint8_t> shown = screen();
        // The pixel column is half the mouse x: 639 gives 319.
        int x0 = mx / 2;
        for (auto [x, y] : changes(shown, pattern)) {
            EXPECT_GE(x, x0) << mx << "," << my; // nothing wrapped to the left edge
            EXPECT_GE(y, my);
        }
        // The tip sits at (x0, my) in outline colour 0 even in the corner.
        EXPECT_EQ(shown[my * 320 + x0], 0);
        mouse(0x0002);
        EXPECT_TRUE(changes(screen(), pattern).empty());
    }
    // Video memory past the last line is not touched either.
    EXPECT_EQ(*pc_memory(0xA000, 64000), 0);
}

TEST_F(MachineMouse, CgaCursorIsWhiteWithABlackOutline) {
    set_mode(0x04);
    mouse(0x0000);
    // 0x55 sets each 2-bit pixel of every byte to colour 1, so neither cursor colour is already on
    // screen.
    std::memset(pc_memory(0xB800, 0), 0x55, 0x4000); // all colour 1
    std::vector<uint8_t> before = screen();
    machine_mouse_move(100, 60);
    mouse(0x0001);
    std::vector<uint8_t> shown = screen();
    auto drawn = changes(shown, before);
    ASSERT_FALSE(drawn.empty());
    bool white = false;
    for (auto [x, y] : drawn) {
        uint8_t colour = shown[y * 320 + x];
        // In mode 04h the cursor is drawn in colours 0 and 3, not 0 and 15.
        EXPECT_TRUE(colour == 0 || colour == 3);
        white = white || colour == 3;
    }
    EXPECT_TRUE(white);
    mouse(0x0002);
    EXPECT_TRUE(changes(screen(), before).empty());
}

TEST_F(MachineMouse, ModeSetForgetsThePixelsUnderTheCursor) {
    mouse(0x0000);
    fill_pattern();
    machine_mouse_move(200, 50);
    mouse(0x0001);
    // The mode set clears memory while the cursor is shown. The hide that follows must not write
    // back the pixels saved before the mode set.
    set_mode(0x13);
    mouse(0x0002);
    // The old picture does not come back into the cleared screen.
    EXPECT_TRUE(changes(screen(), std::vector<uint8_t>(64000, 0)).empty());
}

TEST_F(MachineMouse, NoCursorInTextMode) {
    set_mode(0x03);
    mouse(0x0000);
    std::vector<uint8_t> text(pc_memory(0xB800, 0), pc_memory(0xB800, 0) + 4000);
    mouse(0x0001);
    machine_mouse_move(10, 10);
    // The driver still counts the cursor as shown, but in text mode it draws nothing: the first
    // 4000 bytes at B800h stay as they were.
    EXPECT_TRUE(machine_mouse_cursor_shown());
    EXPECT_EQ(std::vector<uint8_t>(pc_memory(0xB800, 0), pc_memory(0xB800, 0) + 4000), text);
}

} // namespace
