// The picture data file: layout, PNG round trips, and the errors of pack.
#include "artwork.h"
#include "dat_file.h"
#include "png/indexed_png.h"
#include "rle_codec.h"

#include "gfx/picture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using bytes = std::vector<uint8_t>;

dat_pictures default_pictures() {
    dat_pictures p;
    artwork_draw(&p);
    return p;
}

// A refusal fails the current test with dat_assemble's message, yet still returns whatever the
// file holds. Callers pass a layout only when they inspect the offsets.
bytes assemble(const dat_pictures& p, dat_layout* layout = nullptr) {
    bytes file;
    std::string error;
    EXPECT_TRUE(dat_assemble(p, &file, layout, &error)) << error;
    return file;
}

// Writes a PNG that is not palette-based (8-bit RGB).
void write_rgb_png(const std::string& path, int width, int height) {
    // Builds the picture with libpng directly, every pixel the grey 0x40 in all three components,
    // so that pack's check for indexed pictures has something to refuse.
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Three bytes per pixel, one for each component.
    std::vector<png_byte> row(static_cast<size_t>(width) * 3, 0x40);
    for (int y = 0; y < height; y++) {
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// The file is the background stream from offset 0, zeros up to DAT_PALETTE_OFFSET, the palette
// block as given, then the congratulation stream to the end of the file. Each stream begins with
// the header rle_best_header picks for its picture.
TEST(DatFile, DefaultArtworkLaysOutAtTheFixedOffsets) {
    dat_pictures p = default_pictures();
    dat_layout layout{};
    bytes file = assemble(p, &layout);
    EXPECT_LE(layout.background_bytes, DAT_PALETTE_OFFSET);
    EXPECT_EQ(file.size(), DAT_CONGRATS_OFFSET + layout.congrats_bytes);
    EXPECT_EQ(file[0], layout.background_header);
    EXPECT_EQ(file[DAT_CONGRATS_OFFSET], layout.congrats_header);
    EXPECT_EQ(layout.background_header, rle_best_header(p.background.data(), p.background.size()));
    EXPECT_EQ(layout.congrats_header, rle_best_header(p.congrats.data(), p.congrats.size()));
    // The gap before the palette is zeros, then the palette as it is.
    for (size_t i = layout.background_bytes; i < DAT_PALETTE_OFFSET; i++) {
        ASSERT_EQ(file[i], 0) << "at " << i;
    }
    EXPECT_TRUE(std::equal(p.palette.begin(), p.palette.end(), file.begin() + DAT_PALETTE_OFFSET));
}

TEST(DatFile, TheGameDecodesBothPicturesAndThePalette) {
    dat_pictures p = default_pictures();
    temp_dir dir;
    std::string path = dir.file("ninegrid.dat");
    write_bytes(path, assemble(p));
    // Prefilling with 0xCC makes any pixel the decoder leaves unwritten show as a mismatch.
    bytes screen(DAT_SCREEN_PIXELS, 0xCC);
    rle_load(path.c_str(), screen.data(), 0, static_cast<int32_t>(DAT_SCREEN_PIXELS));
    EXPECT_EQ(screen, p.background);
    bytes congrats(DAT_CONGRATS_PIXELS, 0xCC);
    // The congratulation stream is read from its own fixed offset with its own pixel count,
    // independent of how long the background stream is.
    rle_load(path.c_str(), congrats.data(), static_cast<int32_t>(DAT_CONGRATS_OFFSET),
             static_cast<int32_t>(DAT_CONGRATS_PIXELS));
    EXPECT_EQ(congrats, p.congrats);
}

TEST(DatFile, DisassembleGivesBackWhatWasAssembled) {
    dat_pictures p = default_pictures();
    dat_pictures back;
    std::string warning, error;
    // A file assembled from the default artwork comes back with an empty warning and all three
    // parts unchanged.
    ASSERT_TRUE(dat_disassemble(assemble(p), &back, &warning, &error)) << error;
    EXPECT_EQ(warning, "");
    EXPECT_EQ(back.background, p.background);
    EXPECT_EQ(back.palette, p.palette);
    EXPECT_EQ(back.congrats, p.congrats);
}

TEST(DatFile, BackgroundThatDoesNotFitIsRefused) {
    dat_pictures p = default_pictures();
    // The fixed seed makes the noise, and so the refusal, the same on every run. Noise has few
    // runs, so its stream overruns the room before the palette, and the error names the 32702-byte
    // limit.
    std::mt19937 rng(5);
    for (uint8_t& v : p.background) {
        v = static_cast<uint8_t>(rng());
    }
    bytes file;
    std::string error;
    EXPECT_FALSE(dat_assemble(p, &file, nullptr, &error));
    EXPECT_NE(error.find("32702"), std::string::npos) << error;
}

// A background of n alternating low bytes (one literal each at any header)
// and then one colour.
bytes literals_then_run(size_t n) {
    bytes b(DAT_SCREEN_PIXELS, 3);
    for (size_t i = 0; i < n; i++) {
        b[i] = static_cast<uint8_t>(i % 2 ? 1 : 2);
    }
    return b;
}

// The encoded size under the header the encoder would choose, which is what dat_assemble has to
// fit.
size_t best_size(const bytes& b) {
    return rle_encoded_size(b.data(), b.size(), rle_best_header(b.data(), b.size()));
}

TEST(DatFile, BackgroundFillingTheRoomExactlyIsAcceptedAndOneByteMoreIsNot) {
    size_t n = 32100; // a little below the boundary, to keep the search short
    // Grows n until one more alternating byte would overflow, leaving n as the longest prefix that
    // still fits.
    while (best_size(literals_then_run(n + 1)) <= DAT_PALETTE_OFFSET) {
        n++;
    }
    // These asserts show the boundary is met exactly, not jumped over: n alternating bytes encode
    // to DAT_PALETTE_OFFSET bytes and n+1 to one more. A step of two would stop the test here
    // instead of passing on a weaker case.
    ASSERT_EQ(best_size(literals_then_run(n)), DAT_PALETTE_OFFSET);
    ASSERT_EQ(best_size(literals_then_run(n + 1)), DAT_PALETTE_OFFSET + 1);
    dat_pictures p = default_pictures();
    p.background = literals_then_run(n);
    dat_layout layout{};
    bytes file;
    std::string error;
    ASSERT_TRUE(dat_assemble(p, &file, &layout, &error)) << error;
    EXPECT_EQ(layout.background_bytes, DAT_PALETTE_OFFSET);
    EXPECT_EQ(file[DAT_PALETTE_OFFSET - 1], 3) << "the stream's last byte right before the palette";
    p.background = literals_then_run(n + 1);
    EXPECT_FALSE(dat_assemble(p, &file, &layout, &error));
}

TEST(DatFile, TooShortFileIsRefused) {
    dat_pictures out;
    std::string warning, error;
    // DAT_CONGRATS_OFFSET bytes end right where the congratulation stream would begin, so not even
    // its header byte is present.
    EXPECT_FALSE(dat_disassemble(bytes(DAT_CONGRATS_OFFSET, 1), &out, &warning, &error));
    EXPECT_NE(error.find("too short"), std::string::npos) << error;
}

TEST(DatFile, PngPaletteKeepsTheAdapterColoursAndWidensTheBlock) {
    bytes block(DAT_PALETTE_BYTES);
    for (size_t i = 0; i < block.size(); i++) {
        block[i] = static_cast<uint8_t>(i % 64);
    }
    // The block widens to 256 RGB entries, 768 bytes. The adapter's sixteen fixed colours replace
    // the block's values there: entry 1 is blue, 6 brown, 8 dark grey and 15 white, none of which
    // the i % 64 pattern holds.
    bytes rgb = dat_png_palette(block);
    ASSERT_EQ(rgb.size(), 768u);
    EXPECT_EQ((bytes{rgb[3], rgb[4], rgb[5]}), (bytes{0, 0, 170}));        // blue
    EXPECT_EQ((bytes{rgb[18], rgb[19], rgb[20]}), (bytes{170, 85, 0}));    // brown
    EXPECT_EQ((bytes{rgb[24], rgb[25], rgb[26]}), (bytes{85, 85, 85}));    // dark grey
    EXPECT_EQ((bytes{rgb[45], rgb[46], rgb[47]}), (bytes{255, 255, 255})); // white
    // Narrowing the widened palette returns the very block, so a palette survives unpack and pack.
    EXPECT_EQ(dat_palette_block(rgb), block);
}

// One refused pack: the size and kind of each of the two pictures, and the text the error must
// contain.
struct pack_case {
    const char* what;
    int bg_width, bg_height;
    bool bg_rgb;
    int cg_width, cg_height;
    bool cg_rgb;
    const char* message;
};

TEST(DatPack, RefusesWrongPictures) {
    const pack_case cases[] = {
        {"background too narrow", 319, 200, false, 142, 62, false, "must be 320 x 200"},
        {"background too tall", 320, 201, false, 142, 62, false, "must be 320 x 200"},
        {"congratulation of the wrong size", 320, 200, false, 62, 142, false, "must be 142 x 62"},
        {"background in RGB", 320, 200, true, 142, 62, false, "not an indexed"},
        {"congratulation in RGB", 320, 200, false, 142, 62, true, "not an indexed"},
    };
    for (const pack_case& c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        std::string bg = dir.file("bg.png"), cg = dir.file("cg.png"), out = dir.file("out.dat");
        // A 256-entry black palette, so the indices 3 and 31 in the pictures are always within it.
        bytes rgb(768, 0);
        std::string error;
        if (c.bg_rgb) {
            write_rgb_png(bg, c.bg_width, c.bg_height);
        } else {
            ASSERT_TRUE(png_write_indexed(bg.c_str(), c.bg_width, c.bg_height,
                                          bytes(size_t(c.bg_width) * c.bg_height, 3).data(),
                                          rgb.data(), 256, &error));
        }
        if (c.cg_rgb) {
            write_rgb_png(cg, c.cg_width, c.cg_height);
        } else {
            ASSERT_TRUE(png_write_indexed(cg.c_str(), c.cg_width, c.cg_height,
                                          bytes(size_t(c.cg_width) * c.cg_height, 31).data(),
                                          rgb.data(), 256, &error));
        }
        EXPECT_FALSE(dat_pack(bg.c_str(), cg.c_str(), out.c_str(), nullptr, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // A refused pack leaves no output file behind.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(DatPack, RefusesABackgroundThatDoesNotFitAndWritesNothing) {
    temp_dir dir;
    std::string bg = dir.file("bg.png"), cg = dir.file("cg.png"), out = dir.file("out.dat");
    std::mt19937 rng(9);
    bytes noise(DAT_SCREEN_PIXELS);
    for (uint8_t& v : noise) {
        v = static_cast<uint8_t>(rng());
    }
    bytes rgb(768, 0);
    std::string error;
    ASSERT_TRUE(png_write_indexed(bg.c_str(), 320, 200, noise.data(), rgb.data(), 256, &error));
    ASSERT_TRUE(
        png_write_indexed(cg.c_str(), 142, 62, bytes(8804, 31).data(), rgb.data(), 256, &error));
    EXPECT_FALSE(dat_pack(bg.c_str(), cg.c_str(), out.c_str(), nullptr, &error));
    EXPECT_NE(error.find("more than the 32702 bytes"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(DatPack, UnpackThenPackRebuildsTheFileByteForByte) {
    temp_dir dir;
    std::string original = dir.file("ninegrid.dat"), rebuilt = dir.file("again.dat");
    // The default artwork assembled into a file to serve as the original.
    write_bytes(original, assemble(default_pictures()));
    std::string warning, error;
    ASSERT_TRUE(dat_unpack(original.c_str(), dir.file("pictures").c_str(), &warning, &error))
        << error;
    // Packing from the two PNGs unpack wrote must pick the same headers and padding, so the
    // rebuilt file equals the original byte for byte.
    ASSERT_TRUE(dat_pack(dir.file("pictures/background.png").c_str(),
                         dir.file("pictures/congrats.png").c_str(), rebuilt.c_str(), nullptr,
                         &error))
        << error;
    EXPECT_EQ(read_bytes(rebuilt), read_bytes(original));
}

TEST(DatPack, WhatPackWritesUnpackGivesBackExactly) {
    // Arbitrary pictures and palette, not the default artwork.
    temp_dir dir;
    std::mt19937 rng(31);
    bytes bg(DAT_SCREEN_PIXELS), cg(DAT_CONGRATS_PIXELS), rgb(768);
    for (size_t i = 0; i < bg.size(); i++) {
        // The value steps every seven pixels and shifts by one each row (i / 320), giving runs
        // that compress well enough for pack to accept, unlike the noise in the congratulation.
        bg[i] = static_cast<uint8_t>((i / 7 + i / 320) % 256);
    }
    for (uint8_t& v : cg) {
        v = static_cast<uint8_t>(rng());
    }
    for (uint8_t& v : rgb) {
        v = static_cast<uint8_t>(rng() & 0xFC); // what 6 bits per component can hold
    }
    std::string error;
    std::string bg_path = dir.file("bg.png"), cg_path = dir.file("cg.png");
    ASSERT_TRUE(png_write_indexed(bg_path.c_str(), 320, 200, bg.data(), rgb.data(), 256, &error));
    ASSERT_TRUE(png_write_indexed(cg_path.c_str(), 142, 62, cg.data(), rgb.data(), 256, &error));
    std::string out = dir.file("x.dat");
    dat_layout layout{};
    ASSERT_TRUE(dat_pack(bg_path.c_str(), cg_path.c_str(), out.c_str(), &layout, &error)) << error;
    std::string warning;
    ASSERT_TRUE(dat_unpack(out.c_str(), dir.file("back").c_str(), &warning, &error)) << error;
    int w = 0, h = 0;
    bytes indices, palette;
    ASSERT_TRUE(png_read_indexed(dir.file("back/background.png").c_str(), &w, &h, &indices,
                                 &palette, &error));
    EXPECT_EQ(indices, bg);
    // The first sixteen entries come back as the adapter's colours, whatever the PNG held, so only
    // the entries from 16 on are compared one by one below.
    bytes expected_palette = dat_png_palette(dat_palette_block(rgb));
    EXPECT_EQ(palette, expected_palette);
    for (size_t i = 3 * 16; i < 768; i++) {
        // A component keeps its top six bits and repeats the two highest as the low bits: 252
        // becomes 63 in the block and returns as 252 | 3 = 255, and 64 returns as 65.
        ASSERT_EQ(palette[i], rgb[i] | (rgb[i] >> 6)) << "component " << i;
    }
    ASSERT_TRUE(png_read_indexed(dir.file("back/congrats.png").c_str(), &w, &h, &indices, &palette,
                                 &error));
    EXPECT_EQ(w, 142);
    EXPECT_EQ(h, 62);
    EXPECT_EQ(indices, cg);
}

} // namespace
