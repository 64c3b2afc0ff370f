// Shaded bitmaps and run-length pictures.
//
// A shaded bitmap is width x height shade bytes, rows from the top, drawn
// with a base colour, a transparent shade and a cap. A picture stream is a
// header byte k (1..7 count bits) followed by codes: a byte whose top 8 - k
// bits are all set is a run marker, (low k bits + 1) copies of the next
// byte; any other byte stands for itself. The stream carries no size: the
// reader says how many bytes it wants.
#pragma once

#include <cstdint>

#include "gfx/video.h"

// Glyphs and the congratulation picture: draws bitmap at (x, y), each shade v
// in colour (base + min(v, cap)) mod 256, leaving shade transparent undrawn.
// A cap outside 0..255 counts as 255. On CGA, shades 0..6 become 0 and the
// rest become transparent first. Not clipped: the bitmap must lie on screen.
void draw_shaded_bitmap(video_surface* surface, const uint8_t* bitmap, int16_t x, int16_t y,
                        int16_t width, int16_t height, int16_t base, int16_t transparent,
                        int16_t cap);

// Decodes length bytes (1..65535) of the stream at offset (0 or less: the
// start) of the file at path into output. A stream that ends early fills the
// rest with its last byte. The output is untouched when the file cannot be
// opened, the header byte is missing or not 1..7, or no code follows it;
// the answer says whether the output was written (then all length bytes).
bool rle_load(const char* path, uint8_t* output, int32_t offset, int32_t length);

// Decodes width x height shades (1..32767 in all)
// from the stream at offset into a temporary buffer and draws them as
// draw_shaded_bitmap does. Draws nothing when memory runs out or when
// rle_load would leave the buffer untouched.
void draw_picture_file(video_surface* surface, const char* path, int32_t offset, int16_t x,
                       int16_t y, int16_t width, int16_t height, int16_t base, int16_t transparent,
                       int16_t cap);

// VGA background: decodes the 64000-byte picture at the start of the file
// straight into the surface's frame buffer (MODE_VGA_256 surfaces only).
void load_screen_picture(video_surface* surface, const char* path);
