// The video surface on the emulated PC: opening and closing modes, both
// frame buffer layouts, colour reduction, the flip and the primitives.
#include "gfx/video.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/pc.h"
#include "support/machine_power.h"
#include "support/video_clear.h"

namespace {

// Host context for a display that turns down one mode and counts how often it was asked about any
// mode.
struct refusing_display {
    uint8_t refused_mode;
    int calls = 0;
};

// Accepts every mode except the refused one.
bool refuse_mode(void* context, uint8_t mode) {
    auto* display = static_cast<refusing_display*>(context);
    ++display->calls;
    return mode != display->refused_mode;
}

// The test machine, with or without VGA and optionally with a host of callbacks.
void power_on(bool has_vga = true, const machine_host* host = nullptr) {
    machine_config config = machine_test_config();
    config.has_vga = has_vga;
    machine_test_power_on(config, host);
}

size_t frame_bytes(uint16_t mode) {
    return mode == MODE_VGA_256 ? VGA_FRAME_BYTES : CGA_FRAME_BYTES;
}

// Reads a pixel back by the layout the hardware defines, written out again
// here so that the surface's own addressing is checked against it.
int pixel(const video_surface* surface, int x, int y) {
    if (surface->mode == MODE_VGA_256) {
        return surface->pixels[y * 320 + x];
    }
    uint8_t byte = surface->pixels[(y % 2) * 0x2000 + (y / 2) * 80 + x / 4];
    return (byte >> (6 - 2 * (x % 4))) & 3;
}

// Copies the whole frame, CGA gap bytes included, so stray writes between the banks show up.
std::vector<uint8_t> snapshot(const video_surface* surface) {
    return std::vector<uint8_t>(surface->pixels, surface->pixels + frame_bytes(surface->mode));
}

std::vector<uint8_t> display_indices() {
    std::vector<uint8_t> indices(64000);
    std::vector<uint8_t> rgb(768);
    EXPECT_TRUE(machine_display(indices.data(), rgb.data()));
    return indices;
}

// Parameterised over both modes, each with a double-buffered surface opened on a fresh machine.
class VideoModes : public ::testing::TestWithParam<uint16_t> {
  protected:
    void SetUp() override {
        power_on();
        surface = video_open(GetParam(), SURFACE_DOUBLE_BUFFER);
        ASSERT_NE(surface, nullptr);
    }
    void TearDown() override {
        if (surface != nullptr) {
            video_close(surface);
        }
    }
    video_surface* surface = nullptr;
};

INSTANTIATE_TEST_SUITE_P(BothModes, VideoModes, ::testing::Values(MODE_VGA_256, MODE_CGA_4),
                         [](const auto& info) {
                             return std::string(info.param == MODE_VGA_256 ? "Vga" : "Cga");
                         });

// vga_present follows the machine's has_vga setting, giving 1 or 0.
TEST(VideoPresent, AnswersByTheDisplayCombinationCall) {
    power_on(true);
    EXPECT_EQ(vga_present(), 1);
    power_on(false);
    EXPECT_EQ(vga_present(), 0);
}

TEST(VideoOpen, DoubleBufferStartsZeroAndLeavesVideoMemoryAlone) {
    power_on();
    video_surface* surface = video_open(MODE_CGA_4, SURFACE_DOUBLE_BUFFER);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->mode, MODE_CGA_4);
    EXPECT_EQ(surface->flags, SURFACE_DOUBLE_BUFFER);
    // Mode 3 is the mode the machine starts in, and closing a surface returns to it.
    EXPECT_EQ(surface->saved_mode, 3);
    EXPECT_EQ(machine_video_mode(), 0x04);
    EXPECT_NE(surface->pixels, pc_memory(0xB800, 0));
    std::vector<uint8_t> zeros(CGA_FRAME_BYTES, 0);
    EXPECT_EQ(snapshot(surface), zeros);

    fill_hline(surface, 5, 3, 1, 2);
    EXPECT_EQ(surface->pixels[8273], 0x20);
    EXPECT_EQ(pc_memory(0xB800, 0)[8273], 0x00) << "shown before the flip";
    video_flip(surface);
    EXPECT_EQ(pc_memory(0xB800, 0)[8273], 0x20);
    EXPECT_EQ(display_indices()[3 * 320 + 5], 2);
    video_close(surface);
}

// Without the buffer flag the surface writes straight into the mode's video segment.
TEST(VideoOpen, WithoutBufferDrawsIntoVideoMemory) {
    struct case_ {
        uint16_t mode;
        uint16_t segment;
    };
    for (case_ c : {case_{MODE_VGA_256, 0xA000}, case_{MODE_CGA_4, 0xB800}}) {
        SCOPED_TRACE(c.mode);
        power_on();
        video_surface* surface = video_open(c.mode, 0);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->pixels, pc_memory(c.segment, 0));
        EXPECT_EQ(machine_video_mode(), c.mode);
        fill_hline(surface, 100, 150, 1, 3);
        EXPECT_EQ(display_indices()[150 * 320 + 100], 3);
        // Without a buffer the flip has nothing to do.
        std::vector<uint8_t> before = snapshot(surface);
        video_flip(surface);
        EXPECT_EQ(snapshot(surface), before);
        video_close(surface);
        EXPECT_EQ(machine_video_mode(), 3);
    }
}

// Mode 0x12 and text mode 0x03 are refused before the mode is changed, with or without a buffer.
TEST(VideoOpen, FailsWithoutTouchingTheMode) {
    power_on();
    EXPECT_EQ(video_open(0x12, 0), nullptr);
    EXPECT_EQ(video_open(0x12, SURFACE_DOUBLE_BUFFER), nullptr);
    EXPECT_EQ(video_open(0x03, 0), nullptr);
    EXPECT_EQ(machine_video_mode(), 3);

    for (uint16_t flags : {uint16_t{0}, SURFACE_DOUBLE_BUFFER}) {
        refusing_display display{MODE_VGA_256};
        machine_host host{};
        host.context = &display;
        host.display_mode = refuse_mode;
        // When the display itself turns the mode down, open must have asked it, must fail and must
        // leave mode 3 in place.
        power_on(true, &host);
        EXPECT_EQ(video_open(MODE_VGA_256, flags), nullptr);
        EXPECT_GT(display.calls, 0) << "the mode was never asked for";
        EXPECT_EQ(machine_video_mode(), 3);
        // Another mode the display takes still opens.
        video_surface* surface = video_open(MODE_CGA_4, flags);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(machine_video_mode(), 0x04);
        video_close(surface);
    }
}

// Four surfaces are opened one after another on the same machine, and each close returns to mode
// 3.
TEST(VideoClose, RestoresTheEarlierMode) {
    power_on();
    for (uint16_t mode : {MODE_VGA_256, MODE_CGA_4}) {
        for (uint16_t flags : {uint16_t{0}, SURFACE_DOUBLE_BUFFER}) {
            video_surface* surface = video_open(mode, flags);
            ASSERT_NE(surface, nullptr);
            EXPECT_EQ(machine_video_mode(), mode);
            video_close(surface);
            EXPECT_EQ(machine_video_mode(), 3);
        }
    }
}

// Each bank holds 8000 bytes (100 lines of 80). The marker bytes in video memory after each bank
// must survive the flip.
TEST(VideoFlip, CopiesOnlyTheTwoCgaBanks) {
    power_on();
    video_surface* surface = video_open(MODE_CGA_4, SURFACE_DOUBLE_BUFFER);
    ASSERT_NE(surface, nullptr);
    uint8_t* video = pc_memory(0xB800, 0);
    for (int i = 0; i < CGA_FRAME_BYTES; ++i) {
        surface->pixels[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    memset(video + 8000, 0x5A, 192);
    memset(video + 16192, 0xA5, 192);
    video_flip(surface);
    EXPECT_EQ(memcmp(video, surface->pixels, 8000), 0);
    EXPECT_EQ(memcmp(video + 8192, surface->pixels + 8192, 8000), 0);
    for (int i = 8000; i < 8192; ++i) {
        ASSERT_EQ(video[i], 0x5A) << i;
    }
    for (int i = 16192; i < 16384; ++i) {
        ASSERT_EQ(video[i], 0xA5) << i;
    }
    video_close(surface);
}

TEST(VideoFlip, CopiesTheVgaFrame) {
    power_on();
    video_surface* surface = video_open(MODE_VGA_256, SURFACE_DOUBLE_BUFFER);
    ASSERT_NE(surface, nullptr);
    for (int i = 0; i < VGA_FRAME_BYTES; ++i) {
        // The byte pattern differs from row to row, so a frame copied with any shift would fail
        // the comparison.
        surface->pixels[i] = static_cast<uint8_t>(i / 320 + i);
    }
    EXPECT_NE(memcmp(pc_memory(0xA000, 0), surface->pixels, VGA_FRAME_BYTES), 0);
    video_flip(surface);
    EXPECT_EQ(memcmp(pc_memory(0xA000, 0), surface->pixels, VGA_FRAME_BYTES), 0);
    // After the flip the shown indices equal the buffer byte for byte.
    EXPECT_EQ(display_indices(), snapshot(surface));
    video_close(surface);
}

TEST(VideoPixels, ColoursAreReducedByMode) {
    struct case_ {
        uint16_t mode;
        int16_t colour;
        int expected;
    };
    // 256-colour mode keeps the low byte of the colour (300 gives 44, -1 gives 255, 256 gives 0).
    // Four-colour mode keeps the low two bits (6 gives 2, 7 gives 3, -1 gives 3, 16 gives 0).
    const case_ cases[] = {
        {MODE_VGA_256, 300, 44}, {MODE_VGA_256, 255, 255}, {MODE_VGA_256, -1, 255},
        {MODE_VGA_256, 256, 0},  {MODE_CGA_4, 6, 2},       {MODE_CGA_4, 7, 3},
        {MODE_CGA_4, -1, 3},     {MODE_CGA_4, 16, 0},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " colour " << c.colour);
        power_on();
        video_surface* surface = video_open(c.mode, SURFACE_DOUBLE_BUFFER);
        ASSERT_NE(surface, nullptr);
        video_clear(surface, 1);
        fill_hline(surface, 37, 11, 1, c.colour);
        fill_hline(surface, 40, 12, 3, c.colour);
        draw_vline(surface, 50, 13, 2, c.colour);
        // Each primitive is checked at one pixel: the single pixel at 37, the last of 40..42, and
        // the second pixel of the vertical line.
        EXPECT_EQ(pixel(surface, 37, 11), c.expected);
        EXPECT_EQ(pixel(surface, 42, 12), c.expected);
        EXPECT_EQ(pixel(surface, 50, 14), c.expected);
        video_close(surface);
    }
}

TEST(VideoPixels, CgaWriteKeepsTheOtherThreePixelsOfItsByte) {
    power_on();
    video_surface* surface = video_open(MODE_CGA_4, SURFACE_DOUBLE_BUFFER);
    ASSERT_NE(surface, nullptr);
    // Pixels 3, 2, 1, 0 from the left in the byte of x 8..11 on line 7.
    const int offset = 8192 + 3 * 80 + 2;
    const struct {
        int16_t x;
        int16_t colour;
        uint8_t expected;
    } cases[] = {{8, 0, 0x24}, {9, 0, 0xC4}, {10, 0, 0xE0}, {11, 3, 0xE7},
                 {8, 1, 0x64}, {9, 3, 0xF4}, {11, 2, 0xE6}, {10, 2, 0xE8}};
    for (const auto& c : cases) {
        surface->pixels[offset] = 0xE4;
        fill_hline(surface, c.x, 7, 1, c.colour);
        EXPECT_EQ(surface->pixels[offset], c.expected) << "x " << c.x << " colour " << c.colour;
        EXPECT_EQ(surface->pixels[offset - 1], 0);
        EXPECT_EQ(surface->pixels[offset + 1], 0);
    }
    video_close(surface);
}

TEST(VideoPixels, RunsCoverTheirCountAcrossCgaBytes) {
    power_on();
    video_surface* surface = video_open(MODE_CGA_4, SURFACE_DOUBLE_BUFFER);
    ASSERT_NE(surface, nullptr);
    // The first run covers x 3..8, crossing from one byte into the next. The second covers x
    // 314..319 and ends at the right edge.
    fill_hline(surface, 3, 198, 6, 1);
    fill_hline(surface, 314, 199, 6, 2);
    for (int x = 0; x < 320; ++x) {
        EXPECT_EQ(pixel(surface, x, 198), x >= 3 && x < 9 ? 1 : 0) << x;
        EXPECT_EQ(pixel(surface, x, 199), x >= 314 ? 2 : 0) << x;
    }
    EXPECT_EQ(surface->pixels[99 * 80], 0x01); // x 0..3: colours 0 0 0 1
    EXPECT_EQ(surface->pixels[8192 + 99 * 80 + 79], 0xAA);
    video_close(surface);
}

TEST_P(VideoModes, EmptyRunsAndLinesChangeNothing) {
    video_clear(surface, 1);
    std::vector<uint8_t> before = snapshot(surface);
    // Zero or negative counts, widths and heights must draw nothing.
    fill_hline(surface, 10, 10, 0, 3);
    fill_hline(surface, 10, 10, -4, 3);
    draw_vline(surface, 10, 10, 0, 3);
    draw_vline(surface, 10, 10, -2, 3);
    fill_rect(surface, 10, 10, 5, 0, 3);
    fill_rect(surface, 10, 10, 5, -1, 3);
    fill_rect(surface, 10, 10, 0, 5, 3);
    EXPECT_EQ(snapshot(surface), before);
}

TEST_P(VideoModes, DrawRectColoursOnlyTheBorder) {
    video_clear(surface, 1);
    // The rectangle at (10, 20) with width 22 and height 19 covers x 10..31 and y 20..38. Only its
    // outline is coloured.
    draw_rect(surface, 10, 20, 22, 19, 2);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            bool inside = x >= 10 && x <= 31 && y >= 20 && y <= 38;
            bool border = inside && (x == 10 || x == 31 || y == 20 || y == 38);
            ASSERT_EQ(pixel(surface, x, y), border ? 2 : 1) << x << "," << y;
        }
    }
}

TEST_P(VideoModes, DrawRectOfOnePixel) {
    // A one-pixel rectangle in the bottom right corner must colour just that pixel.
    draw_rect(surface, 319, 199, 1, 1, 3);
    EXPECT_EQ(pixel(surface, 319, 199), 3);
    EXPECT_EQ(pixel(surface, 318, 199), 0);
    EXPECT_EQ(pixel(surface, 319, 198), 0);
}

TEST_P(VideoModes, FillRectColoursTheWholeBox) {
    // Width 9 and height 5 from (33, 7) cover x 33..41 and y 7..11.
    fill_rect(surface, 33, 7, 9, 5, 3);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            bool inside = x >= 33 && x < 42 && y >= 7 && y < 12;
            ASSERT_EQ(pixel(surface, x, y), inside ? 3 : 0) << x << "," << y;
        }
    }
}

TEST_P(VideoModes, VerticalLineGoesDown) {
    // Ten pixels from y 190 end on the last line, 199.
    draw_vline(surface, 0, 190, 10, 2);
    for (int y = 0; y < 200; ++y) {
        EXPECT_EQ(pixel(surface, 0, y), y >= 190 ? 2 : 0) << y;
        EXPECT_EQ(pixel(surface, 1, y), 0) << y;
    }
}

TEST(VideoClear, VgaFillsEveryPixelWithTheLowByte) {
    power_on();
    video_surface* surface = video_open(MODE_VGA_256, SURFACE_DOUBLE_BUFFER);
    ASSERT_NE(surface, nullptr);
    // Colour 300 reduced to its low byte fills every byte with 44.
    video_clear(surface, 300);
    EXPECT_EQ(snapshot(surface), std::vector<uint8_t>(VGA_FRAME_BYTES, 44));
    video_close(surface);
}

TEST(VideoClear, CgaLeavesTheBytesBetweenTheBanksAlone) {
    const struct {
        int16_t colour;
        uint8_t fill;
    } cases[] = {{0, 0x00}, {1, 0x55}, {2, 0xAA}, {3, 0xFF}, {6, 0xAA}};
    power_on();
    video_surface* surface = video_open(MODE_CGA_4, SURFACE_DOUBLE_BUFFER);
    ASSERT_NE(surface, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        // The gap is marked again before every case, so each clear is checked on its own.
        memset(surface->pixels + 8000, 0x3C, 192);
        video_clear(surface, c.colour);
        for (int i = 0; i < CGA_FRAME_BYTES; ++i) {
            uint8_t expected = i >= 8000 && i < 8192 ? 0x3C : c.fill;
            ASSERT_EQ(surface->pixels[i], expected) << i;
        }
    }
    video_close(surface);
}

TEST(VideoClear, CgaWithoutBufferLeavesTheGapsOfVideoMemoryAlone) {
    power_on();
    video_surface* surface = video_open(MODE_CGA_4, 0);
    ASSERT_NE(surface, nullptr);
    uint8_t* video = pc_memory(0xB800, 0);
    memset(video + 8000, 0x3C, 192);
    memset(video + 16192, 0xC3, 192);
    video_clear(surface, 2);
    EXPECT_EQ(video[7999], 0xAA);
    EXPECT_EQ(video[8000], 0x3C);
    EXPECT_EQ(video[8191], 0x3C);
    EXPECT_EQ(video[8192], 0xAA);
    EXPECT_EQ(video[16191], 0xAA);
    EXPECT_EQ(video[16192], 0xC3);
    // Although the gaps are kept, every shown pixel is colour 2.
    EXPECT_EQ(display_indices(), std::vector<uint8_t>(64000, 2));
    video_close(surface);
}

TEST(VideoCgaCopyLine, CopiesOneLineAcrossBanks) {
    power_on();
    video_surface* surface = video_open(MODE_CGA_4, SURFACE_DOUBLE_BUFFER);
    ASSERT_NE(surface, nullptr);
    for (int16_t x = 0; x < 320; ++x) {
        fill_hline(surface, x, 1, 1, static_cast<int16_t>(x % 3 + 1));
    }
    std::vector<uint8_t> before = snapshot(surface);
    cga_copy_line(surface, 4, 1);
    cga_copy_line(surface, 199, 1);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            int expected = y == 1 || y == 4 || y == 199 ? x % 3 + 1 : 0;
            ASSERT_EQ(pixel(surface, x, y), expected) << x << "," << y;
        }
    }
    // The line copy stays within the lines: the gap between banks is kept.
    EXPECT_EQ(memcmp(surface->pixels + 8000, before.data() + 8000, 192), 0);
    video_close(surface);
}

} // namespace
