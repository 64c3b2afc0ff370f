// Indexed PNG reading and writing, shared by the tools and the runner.
#include "png/indexed_png.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using bytes = std::vector<uint8_t>;

// A 4-bit palette PNG written by libpng itself, packed two pixels a byte.
void write_four_bit_png(const std::string& path, int width, int height, const bytes& indices) {
    // Packs two pixels per byte with the even column in the high nibble. Palette entry i is (16i,
    // 255 - i, i), so entry 15 is (240, 240, 15).
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; i++) {
        palette[i] = {static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i),
                      static_cast<png_byte>(i)};
    }
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    // (width + 1) / 2 bytes per row: 5 for a width of 9, whose last low nibble stays zero.
    bytes row(static_cast<size_t>((width + 1) / 2));
    for (int y = 0; y < height; y++) {
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < width; x++) {
            row[x / 2] |= static_cast<uint8_t>(indices[y * width + x] << (x % 2 ? 0 : 4));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

TEST(IndexedPng, WritesAndReadsBackIndicesAndPalette) {
    temp_dir dir;
    const std::string path = dir.file("p.png");
    // An odd width of 37 and a palette of 40 entries; i * 7 % 40 reaches every index from 0 to 39.
    bytes indices(37 * 11), rgb(3 * 40);
    for (size_t i = 0; i < indices.size(); i++) {
        indices[i] = static_cast<uint8_t>(i * 7 % 40);
    }
    for (size_t i = 0; i < rgb.size(); i++) {
        rgb[i] = static_cast<uint8_t>(i * 5);
    }
    std::string error;
    ASSERT_TRUE(png_write_indexed(path.c_str(), 37, 11, indices.data(), rgb.data(), 40, &error))
        << error;
    // A successful write leaves no file at the path with ".tmp" appended.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    int w = 0, h = 0;
    bytes back, palette;
    ASSERT_TRUE(png_read_indexed(path.c_str(), &w, &h, &back, &palette, &error)) << error;
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 11);
    EXPECT_EQ(back, indices);
    // Comparing whole vectors also checks that exactly 40 entries, 120 bytes, come back.
    EXPECT_EQ(palette, rgb);
}

TEST(IndexedPng, ReadsPalettePicturesOfFewerBitsAsOneBytePerPixel) {
    temp_dir dir;
    const std::string path = dir.file("four.png");
    bytes indices(9 * 5);
    for (size_t i = 0; i < indices.size(); i++) {
        indices[i] = static_cast<uint8_t>(i % 16);
    }
    write_four_bit_png(path, 9, 5, indices);
    int w = 0, h = 0;
    bytes back, palette;
    std::string error;
    ASSERT_TRUE(png_read_indexed(path.c_str(), &w, &h, &back, &palette, &error)) << error;
    EXPECT_EQ(w, 9);
    EXPECT_EQ(back, indices);
    // The 16-entry palette comes back as 48 bytes, each index as a byte of its own.
    ASSERT_EQ(palette.size(), 48u);
    EXPECT_EQ((bytes{palette[45], palette[46], palette[47]}), (bytes{240, 240, 15}));
}

// Pictures larger than any the tools read are refused for their size,
// which the reader sees before it allocates the pixels: a few bytes of
// header could otherwise claim gigabytes.
TEST(IndexedPng, RefusesPicturesWiderOrTallerThan4096) {
    temp_dir dir;
    // The limit holds per side, not on area: 4096 x 2, 8192 pixels, is read, while 4097 x 1, with
    // fewer pixels, is refused.
    for (auto [width, height] : {std::pair{4097, 1}, std::pair{1, 4097}, std::pair{4096, 2}}) {
        const std::string path = dir.file("large.png");
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, f);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_color palette[1] = {{1, 2, 3}};
        png_set_PLTE(png, info, palette, 1);
        png_write_info(png, info);
        // One byte per pixel at depth 8; every index 0 points at the single palette entry.
        bytes row(static_cast<size_t>(width), 0);
        for (int y = 0; y < height; y++) {
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        std::fclose(f);

        int w = 0, h = 0;
        bytes back, rgb;
        std::string error;
        // Sides of at most 4096 are read and larger ones refused.
        bool small_enough = width <= 4096 && height <= 4096;
        EXPECT_EQ(png_read_indexed(path.c_str(), &w, &h, &back, &rgb, &error), small_enough)
            << width << " x " << height << ": " << error;
    }
}

TEST(IndexedPng, ReportsWhatIsWrong) {
    temp_dir dir;
    std::string error;
    int w = 0, h = 0;
    bytes back, palette;
    // A file that cannot be opened is reported with its name.
    EXPECT_FALSE(png_read_indexed(dir.file("absent.png").c_str(), &w, &h, &back, &palette, &error));
    EXPECT_NE(error.find("absent.png"), std::string::npos) << error;
    write_bytes(dir.file("text.png"), bytes{'h', 'e', 'l', 'l', 'o', '\n', 0, 0, 0});
    EXPECT_FALSE(png_read_indexed(dir.file("text.png").c_str(), &w, &h, &back, &palette, &error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos) << error;
    // A PNG cut short after its header chunks.
    bytes rgb(3, 0), pixels(64 * 64, 0);
    const std::string good = dir.file("good.png");
    ASSERT_TRUE(png_write_indexed(good.c_str(), 64, 64, pixels.data(), rgb.data(), 1, &error));
    bytes cut = read_bytes(good);
    // Half the bytes keep the signature and header chunks but lose the rest, and reading must
    // fail; the message is not checked.
    cut.resize(cut.size() / 2);
    write_bytes(dir.file("cut.png"), cut);
    EXPECT_FALSE(png_read_indexed(dir.file("cut.png").c_str(), &w, &h, &back, &palette, &error));
    // Writing: an index beyond the palette, and a directory that is absent;
    // neither leaves a file behind.
    const std::string out = dir.file("out.png");
    // A single index of 1 against a one-entry palette is enough to refuse the whole write.
    pixels[100] = 1;
    EXPECT_FALSE(png_write_indexed(out.c_str(), 64, 64, pixels.data(), rgb.data(), 1, &error));
    EXPECT_NE(error.find("beyond the palette"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(out));
    const std::string nowhere = dir.file("no/such/dir/out.png");
    EXPECT_FALSE(png_write_indexed(nowhere.c_str(), 4, 4, pixels.data(), rgb.data(), 1, &error));
    // Only a non-empty message is required for the missing directory.
    EXPECT_FALSE(error.empty());
}

} // namespace
