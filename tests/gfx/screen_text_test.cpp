// Positioned text: the BIOS cursor, then standard output drawn into 8x8
// character cells.
#include "gfx/screen_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/video.h"
#include "platform/machine/machine.h"
#include "support/machine_power.h"
#include "support/video_clear.h"

namespace {

// Collects everything the machine writes to standard output.
struct captured_output {
    std::string text;
};

// Standard-output callback for the machine host. The context is the captured_output it appends to.
void capture(void* context, const char* text, size_t length) {
    static_cast<captured_output*>(context)->text.append(text, length);
}

// Returns only the 64000 colour indices of the shown screen.
std::vector<uint8_t> display() {
    std::vector<uint8_t> indices(64000);
    std::vector<uint8_t> rgb(768);
    EXPECT_TRUE(machine_display(indices.data(), rgb.data()));
    return indices;
}

// Whether every pixel of the cell at (x, y) is the background or the
// foreground, and how many are foreground.
struct cell_paint {
    bool painted;
    int foreground;
};

// The glyph's cell is expected to be drawn with index 0 behind it. So the screen's own background
// (200 or 2) inside the cell makes painted false.
cell_paint cell(const std::vector<uint8_t>& screen, int x, int y, uint8_t foreground) {
    cell_paint paint{true, 0};
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            uint8_t p = screen[(y + row) * 320 + x + column];
            paint.painted = paint.painted && (p == 0 || p == foreground);
            paint.foreground += p == foreground;
        }
    }
    return paint;
}

TEST(PrintAt, DrawsFromTheCellOfRowAndColumn) {
    const struct {
        uint16_t mode;
        int16_t background;
        uint8_t foreground;
    } cases[] = {{MODE_VGA_256, 200, 15}, {MODE_CGA_4, 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        machine_test_power_on(machine_still_clock_config());
        video_surface* surface = video_open(c.mode, 0);
        ASSERT_NE(surface, nullptr);
        video_clear(surface, c.background);

        // Row 3, column 12 maps to pixel (12 * 8, 3 * 8) = (96, 24). The space falls in the cell
        // at x 104 and the B at x 112.
        print_at(3, 12, "A B");
        std::vector<uint8_t> screen = display();
        cell_paint first = cell(screen, 96, 24, c.foreground);
        cell_paint space = cell(screen, 104, 24, c.foreground);
        cell_paint third = cell(screen, 112, 24, c.foreground);
        EXPECT_TRUE(first.painted);
        EXPECT_GT(first.foreground, 0);
        EXPECT_TRUE(space.painted);
        EXPECT_EQ(space.foreground, 0);
        EXPECT_TRUE(third.painted);
        EXPECT_GT(third.foreground, 0);
        // Around the three cells the screen is as it was.
        for (int x = 88; x < 128; ++x) {
            EXPECT_EQ(screen[23 * 320 + x], c.background) << x;
            EXPECT_EQ(screen[32 * 320 + x], c.background) << x;
        }
        for (int y = 24; y < 32; ++y) {
            EXPECT_EQ(screen[y * 320 + 95], c.background) << y;
            EXPECT_EQ(screen[y * 320 + 120], c.background) << y;
        }
        video_close(surface);
    }
}

TEST(PrintAt, WritesTheTextUnchanged) {
    captured_output out;
    machine_host host{};
    host.context = &out;
    host.write_stdout = capture;
    machine_test_power_on(machine_still_clock_config(), &host);
    // Percent sequences are written as they stand, not taken as a format.
    print_at(0, 0, "100% %s %d done");
    EXPECT_EQ(out.text, "100% %s %d done");
}

TEST(PrintAt, EachCallStartsAtItsOwnPosition) {
    machine_test_power_on(machine_still_clock_config());
    video_surface* surface = video_open(MODE_VGA_256, 0);
    ASSERT_NE(surface, nullptr);
    video_clear(surface, 200);
    // Row 24, column 39 is the last cell, at (312, 192). The second call must start again at the
    // top left rather than after the first text.
    print_at(24, 39, "#");
    print_at(0, 0, "#");
    std::vector<uint8_t> screen = display();
    EXPECT_GT(cell(screen, 312, 192, 15).foreground, 0);
    EXPECT_GT(cell(screen, 0, 0, 15).foreground, 0);
    EXPECT_EQ(cell(screen, 8, 0, 15).foreground, 0);
    // The pixel just right of cell 0 still holds the screen background, so the neighbouring cell
    // was not repainted at all.
    EXPECT_EQ(screen[8], 200);
    video_close(surface);
}

} // namespace
