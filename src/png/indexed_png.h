// PNG files for the tools, the headless runner and the icon maker.
//
// Pictures of the game are palette indices, so they travel as indexed PNGs:
// each pixel is one byte that names a palette entry, and the palette holds
// 8-bit RGB triples. Reading accepts only palette PNGs, so a picture whose
// colours would first have to be matched to a palette is refused instead of
// being guessed at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes width x height indices (rows from the top) with a palette of
// `colours` RGB triples (1 to 256, 3 bytes each, 8 bits per component).
// Every index must be below `colours`. The file is written to a temporary
// name beside `path` and renamed over it, so a failure never leaves half a
// file. Returns false with a one-line message in *error (when not null).
bool png_write_indexed(const char* path, int width, int height, const uint8_t* indices,
                       const uint8_t* rgb, int colours, std::string* error);

// Reads a palette PNG of any bit depth: *indices gets width x height bytes,
// *rgb the palette as 3 bytes per entry (its size / 3 is the number of
// entries). Transparency chunks are ignored. A PNG that is not
// palette-based or is wider or taller than 4096 pixels, or a file that is
// not a PNG, gives false with a one-line message in *error (when not null);
// the outputs are then undefined.
bool png_read_indexed(const char* path, int* width, int* height, std::vector<uint8_t>* indices,
                      std::vector<uint8_t>* rgb, std::string* error);

// Writes width x height pixels of 8-bit RGBA (4 bytes a pixel, rows from
// the top) as a truecolour PNG with alpha, for the desktop icons. Returns
// false with a one-line message in *error (when not null).
bool png_write_rgba(const char* path, int width, int height, const uint8_t* rgba,
                    std::string* error);
