// Run-length picture streams, shaded bitmaps and picture files.
#include "gfx/picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/video.h"
#include "platform/machine/machine.h"
#include "support/machine_power.h"
#include "support/temp_dir.h"
#include "support/video_clear.h"

namespace {

using bytes = std::vector<uint8_t>;

// Fill byte for output the code under test must not write. It shows up both untouched runs and
// writes past the requested length.
constexpr uint8_t UNTOUCHED = 0xCC;

void power_on() {
    machine_test_power_on(machine_still_clock_config());
}

bytes repeat(uint8_t value, size_t count) {
    return bytes(count, value);
}

bytes join(std::initializer_list<bytes> parts) {
    bytes all;
    for (const bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// One decoder case: the file's bytes, where to start and how many bytes to produce.
struct rle_case {
    const char* name;
    bytes file;
    int32_t offset;
    int32_t length;
    bytes expected; // empty: the output stays untouched
};

TEST(RleLoad, DecodesTheStreams) {
    const bytes sample = {0x04, 0x23, 0xF5, 0x07, 0xF0, 0xFF};
    // As these cases show, the header n (1..7) decides which bytes are run markers. A marker has
    // its top 8 - n bits all set and repeats the next byte (its low n bits + 1) times. Under
    // header 4, for example, F5 07 gives six 07 and F0 FF gives one FF. When the stream ends
    // early, the last byte read, even a marker, fills up to the length.
    const rle_case cases[] = {
        {"literal and two runs", sample, 0, 8, join({{0x23}, repeat(0x07, 6), {0xFF}})},
        {"run cut at the length", sample, 0, 4, {0x23, 0x07, 0x07, 0x07}},
        {"length of one", sample, 0, 1, {0x23}},
        {"header 7: FF 00 is 128 zeros",
         {0x07, 0xFF, 0x00, 0x41},
         0,
         129,
         join({repeat(0x00, 128), {0x41}})},
        {"header 7: 80 is a run marker",
         {0x07, 0x80, 0x99, 0x81, 0x7F, 0x7F},
         0,
         4,
         {0x99, 0x7F, 0x7F, 0x7F}},
        {"header 1: FE and FF are markers",
         {0x01, 0xFE, 0x41, 0xFF, 0x42, 0x10, 0xFD},
         0,
         5,
         {0x41, 0x42, 0x42, 0x10, 0xFD}},
        {"header 4: EF is a literal", {0x04, 0xEF, 0xF1, 0xEF}, 0, 3, {0xEF, 0xEF, 0xEF}},
        {"stream ending early repeats its last byte",
         {0x04, 0x23, 0x11},
         0,
         5,
         {0x23, 0x11, 0x11, 0x11, 0x11}},
        {"stream ending after a run",
         {0x04, 0x22, 0xF1, 0x05},
         0,
         6,
         {0x22, 0x05, 0x05, 0x05, 0x05, 0x05}},
        {"stream ending on a run marker", {0x04, 0x07, 0xF3}, 0, 4, {0x07, 0xF3, 0xF3, 0xF3}},
        {"offset skips what comes before", join({{0x04, 0x55, 0x55}, sample}), 3, 8,
         join({{0x23}, repeat(0x07, 6), {0xFF}})},
        {"negative offset reads from the start", sample, -7, 2, {0x23, 0x07}},
        {"header 0", {0x00, 0x23, 0x11}, 0, 3, {}},
        {"header 8", {0x08, 0x23, 0x11}, 0, 3, {}},
        {"header FF", {0xFF, 0x23, 0x11}, 0, 3, {}},
        {"empty file", {}, 0, 3, {}},
        {"header alone", {0x04}, 0, 3, {}},
        {"offset at the end of the file", sample, 6, 3, {}},
        {"offset beyond the end of the file", sample, 100, 3, {}},
    };
    temp_dir dir;
    for (const rle_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.file("stream.bin");
        write_bytes(path, c.file);
        // Eight spare bytes after the length catch any write past it.
        bytes output(static_cast<size_t>(c.length) + 8, UNTOUCHED);
        rle_load(path.c_str(), output.data(), c.offset, c.length);
        // Expected output is padded with UNTOUCHED to the buffer's size, so both short output and
        // an overrun fail.
        bytes expected = c.expected.empty() ? bytes(output.size(), UNTOUCHED) : c.expected;
        expected.resize(output.size(), UNTOUCHED);
        EXPECT_EQ(output, expected);
    }
}

TEST(RleLoad, MissingFileLeavesTheOutputUntouched) {
    temp_dir dir;
    bytes output(16, UNTOUCHED);
    rle_load(dir.file("absent.dat").c_str(), output.data(), 0, 16);
    EXPECT_EQ(output, bytes(16, UNTOUCHED));
}

// 500 runs of 128 bytes make 64000 bytes, one whole 320 x 200 frame.
TEST(RleLoad, DecodesAFullScreenPicture) {
    // 500 runs of 128 bytes: run i holds the value i & 0xFF.
    bytes stream = {0x07};
    for (int i = 0; i < 500; ++i) {
        stream.push_back(0xFF);
        stream.push_back(static_cast<uint8_t>(i));
    }
    temp_dir dir;
    std::string path = dir.file("screen.dat");
    write_bytes(path, stream);

    power_on();
    // The double buffer starts zeroed, which the missing-file test below relies on.
    video_surface* surface = video_open(MODE_VGA_256, SURFACE_DOUBLE_BUFFER);
    ASSERT_NE(surface, nullptr);
    load_screen_picture(surface, path.c_str());
    for (int i = 0; i < 64000; ++i) {
        // The cast wraps i / 128 at 256, just as the stream's value i & 0xFF did.
        ASSERT_EQ(surface->pixels[i], static_cast<uint8_t>(i / 128)) << i;
    }
    video_close(surface);
}

TEST(RleLoad, MissingScreenPictureLeavesTheSurfaceBlank) {
    temp_dir dir;
    power_on();
    video_surface* surface = video_open(MODE_VGA_256, SURFACE_DOUBLE_BUFFER);
    ASSERT_NE(surface, nullptr);
    load_screen_picture(surface, dir.file("absent.dat").c_str());
    EXPECT_EQ(bytes(surface->pixels, surface->pixels + 64000), bytes(64000, 0));
    video_close(surface);
}

// A 16 x 16 bitmap holding every shade value once, value v at (v % 16, v / 16).
bytes every_shade() {
    bytes bitmap(256);
    for (int v = 0; v < 256; ++v) {
        bitmap[v] = static_cast<uint8_t>(v);
    }
    return bitmap;
}

// 256-colour layout: 320 bytes per line, one byte per pixel.
int vga_pixel(const video_surface* surface, int x, int y) {
    return surface->pixels[y * 320 + x];
}

// Four-colour layout: even lines in the bank at 0, odd lines in the bank at 0x2000, 80 bytes per
// line and four 2-bit pixels per byte, leftmost in the top bits. For example, (5, 3) lies in byte
// 0x2000 + 80 + 1 at shift 4.
int cga_pixel(const video_surface* surface, int x, int y) {
    uint8_t byte = surface->pixels[(y % 2) * 0x2000 + (y / 2) * 80 + x / 4];
    return (byte >> (6 - 2 * (x % 4))) & 3;
}

// Fixture whose open boots a machine and clears a double-buffered surface to a background, so
// untouched pixels show as that background.
class ShadedBitmap : public ::testing::Test {
  protected:
    void open(uint16_t mode, int16_t background) {
        power_on();
        surface = video_open(mode, SURFACE_DOUBLE_BUFFER);
        ASSERT_NE(surface, nullptr);
        video_clear(surface, background);
    }
    void TearDown() override {
        if (surface != nullptr) {
            video_close(surface);
        }
    }
    video_surface* surface = nullptr;
};

TEST_F(ShadedBitmap, VgaShadesFromTheBaseUpToTheCap) {
    open(MODE_VGA_256, 200);
    bytes bitmap = every_shade();
    // The bitmap is 16 x 16 at (100, 50), with base 16, transparent value 15 and cap 12. A shade
    // of 15 leaves the background, shades up to 12 draw base + shade, and higher shades draw base
    // + cap (28).
    draw_shaded_bitmap(surface, bitmap.data(), 100, 50, 16, 16, 16, 15, 12);
    for (int v = 0; v < 256; ++v) {
        int expected = v == 15 ? 200 : v <= 12 ? 16 + v : 28;
        ASSERT_EQ(vga_pixel(surface, 100 + v % 16, 50 + v / 16), expected) << "shade " << v;
    }
    // Nothing outside the bitmap.
    for (int x = 99; x <= 116; ++x) {
        EXPECT_EQ(vga_pixel(surface, x, 49), 200);
        EXPECT_EQ(vga_pixel(surface, x, 66), 200);
    }
    EXPECT_EQ(vga_pixel(surface, 99, 50), 200);
    EXPECT_EQ(vga_pixel(surface, 116, 65), 200);
}

TEST_F(ShadedBitmap, VgaCapAboveTransparentIsDrawn) {
    open(MODE_VGA_256, 200);
    const uint8_t bitmap[] = {11, 12, 13, 255};
    // The transparent value matches the raw shade before capping. So 12 is skipped while 13 and
    // 255 are capped to 12 and drawn as 28.
    draw_shaded_bitmap(surface, bitmap, 0, 0, 4, 1, 16, 12, 12);
    EXPECT_EQ(vga_pixel(surface, 0, 0), 27);
    EXPECT_EQ(vga_pixel(surface, 1, 0), 200);
    EXPECT_EQ(vga_pixel(surface, 2, 0), 28);
    EXPECT_EQ(vga_pixel(surface, 3, 0), 28);
}

TEST_F(ShadedBitmap, VgaCapOutsideTheByteRangeAndBaseWrap) {
    const struct {
        int16_t base;
        int16_t cap;
        uint8_t shade;
        int expected;
    } cases[] = {
        {0, 300, 255, 255}, {0, -1, 200, 200}, {0, 254, 255, 254}, {0, 0, 9, 0},
        {250, 255, 10, 4},  {250, 300, 6, 0},  {-6, 255, 10, 4},   {256, 255, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "base " << c.base << " cap " << c.cap << " shade " << int(c.shade));
        // Each case starts a fresh machine. The surface is closed and cleared at the end so
        // TearDown does not close it again.
        open(MODE_VGA_256, 77);
        draw_shaded_bitmap(surface, &c.shade, 319, 199, 1, 1, c.base, -1, c.cap);
        EXPECT_EQ(vga_pixel(surface, 319, 199), c.expected);
        video_close(surface);
        surface = nullptr;
    }
}

// In four-colour mode only shades 0..6 are drawn, in the base colour reduced to two bits (16 gives
// 0, 2 gives 2). Every higher shade leaves the background, whatever the cap or transparent value.
TEST_F(ShadedBitmap, CgaIsAMaskInTheBaseColour) {
    open(MODE_CGA_4, 3);
    bytes bitmap = every_shade();
    draw_shaded_bitmap(surface, bitmap.data(), 100, 50, 16, 16, 16, 15, 12);
    for (int v = 0; v < 256; ++v) {
        ASSERT_EQ(cga_pixel(surface, 100 + v % 16, 50 + v / 16), v <= 6 ? 0 : 3) << "shade " << v;
    }
    video_clear(surface, 0);
    draw_shaded_bitmap(surface, bitmap.data(), 0, 0, 16, 16, 2, 200, 0);
    for (int v = 0; v < 256; ++v) {
        ASSERT_EQ(cga_pixel(surface, v % 16, v / 16), v <= 6 ? 2 : 0) << "shade " << v;
    }
}

TEST_F(ShadedBitmap, CgaTransparentZeroDrawsNothing) {
    open(MODE_CGA_4, 3);
    bytes bitmap = every_shade();
    // With transparent value 0, the frame stays at background 3 (byte 0xFF) in both 8000-byte
    // banks, at 0 and at 8192.
    draw_shaded_bitmap(surface, bitmap.data(), 0, 0, 16, 16, 1, 0, 255);
    EXPECT_EQ(bytes(surface->pixels, surface->pixels + 8000), bytes(8000, 0xFF));
    EXPECT_EQ(bytes(surface->pixels + 8192, surface->pixels + 16192), bytes(8000, 0xFF));
}

class PictureFile : public ShadedBitmap {
  protected:
    temp_dir dir;
};

TEST_F(PictureFile, DrawsTheDecodedShades) {
    open(MODE_VGA_256, 200);
    std::string path = dir.file("pictures.dat");
    // Two junk bytes, then a 4 x 3 picture in a header-4 stream: a row of
    // 31 (see-through), a row 1 2 3 4, a row of 9.
    write_bytes(path, {0xAA, 0xBB, 0x04, 0xF3, 0x1F, 0x01, 0x02, 0x03, 0x04, 0xF3, 0x09});
    // Offset 2 skips the junk. The picture goes at (116, 60) with base 0, transparent value 31 and
    // cap 255.
    draw_picture_file(surface, path.c_str(), 2, 116, 60, 4, 3, 0, 31, 255);
    const int expected[3][4] = {{200, 200, 200, 200}, {1, 2, 3, 4}, {9, 9, 9, 9}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(vga_pixel(surface, 116 + column, 60 + row), expected[row][column])
                << column << "," << row;
        }
    }
    // The pixels just right of and just below the picture keep the background.
    EXPECT_EQ(vga_pixel(surface, 120, 61), 200);
    EXPECT_EQ(vga_pixel(surface, 116, 63), 200);
}

TEST_F(PictureFile, UnreadableStreamsDrawNothing) {
    const struct {
        const char* name;
        bool create;
        bytes file;
        int32_t offset;
    } cases[] = {
        {"missing file", false, {}, 0},
        {"header 0", true, {0x00, 0x01, 0x02}, 0},
        {"header 8", true, {0x08, 0x01, 0x02}, 0},
        {"empty file", true, {}, 0},
        {"header alone", true, {0x04}, 0},
        {"offset past the end", true, {0x04, 0x01, 0x02}, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(MODE_VGA_256, 200);
        // Each case gets its own file name, so the missing-file case never finds a file left by
        // another case.
        std::string path = dir.file(std::string(c.name) + ".dat");
        if (c.create) {
            write_bytes(path, c.file);
        }
        draw_picture_file(surface, path.c_str(), c.offset, 10, 10, 40, 30, 0, 31, 255);
        EXPECT_EQ(bytes(surface->pixels, surface->pixels + 64000), bytes(64000, 200));
        video_close(surface);
        surface = nullptr;
    }
}

} // namespace
