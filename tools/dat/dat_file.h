// The picture data file: assembling and taking apart. Its layout is the
// game's own (gfx/picture_file.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/picture_file.h"
#include "platform/pc.h"

constexpr size_t DAT_SCREEN_PIXELS = PC_SCREEN_WIDTH * PC_SCREEN_HEIGHT;
constexpr int DAT_CONGRATS_WIDTH = PICTURE_CONGRATULATION_WIDTH;
constexpr int DAT_CONGRATS_HEIGHT = PICTURE_CONGRATULATION_HEIGHT;
constexpr size_t DAT_CONGRATS_PIXELS = DAT_CONGRATS_WIDTH * DAT_CONGRATS_HEIGHT;
constexpr uint8_t DAT_CONGRATS_TRANSPARENT = PICTURE_CONGRATULATION_TRANSPARENT;
constexpr size_t DAT_BACKGROUND_OFFSET = PICTURE_BACKGROUND_OFFSET;
constexpr size_t DAT_PALETTE_OFFSET = PICTURE_PALETTE_OFFSET;
constexpr int DAT_PALETTE_FIRST = PICTURE_PALETTE_FIRST;
constexpr int DAT_PALETTE_COUNT = PICTURE_PALETTE_COLOURS;
constexpr size_t DAT_PALETTE_BYTES = DAT_PALETTE_COUNT * 3;
constexpr size_t DAT_CONGRATS_OFFSET = PICTURE_CONGRATULATION_OFFSET;

// The decoded contents of a picture data file.
struct dat_pictures {
    std::vector<uint8_t> background; // DAT_SCREEN_PIXELS palette indices, rows from the top
    std::vector<uint8_t> palette;    // DAT_PALETTE_BYTES: RGB of colours 16..255, 0..63 each
    std::vector<uint8_t> congrats;   // DAT_CONGRATS_PIXELS palette indices
};

// What dat_assemble chose, for the tool's report.
struct dat_layout {
    int background_header;
    size_t background_bytes; // the stream, header included
    int congrats_header;
    size_t congrats_bytes;
};

// Builds the file's bytes: each picture encoded with its best header, the
// gap before the palette padded with zeros. Fails (false, *error says why)
// on wrong sizes, a palette component above 63, or a background stream
// longer than the room before the palette.
bool dat_assemble(const dat_pictures& pictures, std::vector<uint8_t>* file, dat_layout* layout,
                  std::string* error);

// Decodes a file's three pieces as the game would. Fails on a file too
// short to hold the palette and a congratulation stream, or on an invalid
// header byte; a stream that runs out of data is decoded as the game does,
// and *warning (when not null) then says so (it is emptied otherwise).
bool dat_disassemble(const std::vector<uint8_t>& file, dat_pictures* pictures, std::string* warning,
                     std::string* error);

// The 256-entry palette in 8-bit RGB for an indexed PNG: colours 0 to 15 are
// the VGA adapter's defaults, 16 to 255 come from the palette block; each
// 6-bit intensity v becomes (v << 2) | (v >> 4), so that 63 is 255.
std::vector<uint8_t> dat_png_palette(const std::vector<uint8_t>& palette_block);

// The palette block (240 triples, 6-bit) from the entries 16..255 of a PNG
// palette in 8-bit RGB (v >> 2 undoes dat_png_palette); entries the PNG
// lacks are black.
std::vector<uint8_t> dat_palette_block(const std::vector<uint8_t>& png_rgb);

// Whole-file helpers for the tool. Writing goes through a temporary file and
// a rename, so a failure leaves no partial file behind.
bool dat_read_file(const char* path, std::vector<uint8_t>* bytes, std::string* error);
bool dat_write_file(const char* path, const std::vector<uint8_t>& bytes, std::string* error);

// unpack: DIR/background.png and DIR/congrats.png, indexed with the file's
// palette.
bool dat_unpack(const char* dat_path, const char* dir, std::string* warning, std::string* error);

// pack: from two indexed PNGs (320 x 200 and 142 x 62), indices taken as
// they are; the background's palette entries 16..255 become the palette
// block.
bool dat_pack(const char* background_png, const char* congrats_png, const char* dat_path,
              dat_layout* layout, std::string* error);
