// The shaded bitmaps of the digits that the board view draws.
//
// Two constant tables: the large digits of cells and digit buttons, and the
// small pencil-note digits. Each glyph is one shade byte per pixel, rows from
// the top: 0 is full ink, 15 is background (never drawn), the values in
// between are the anti-aliased edge. The board view draws them with
// draw_shaded_bitmap (base colour 16, transparent value 15).
#pragma once

#include <cstdint>

enum : int16_t {
    GLYPH_COUNT = 9, // digits 1 to 9, in that order
    DIGIT_GLYPH_WIDTH = 9,
    DIGIT_GLYPH_HEIGHT = 13,
    NOTE_GLYPH_WIDTH = 4,
    NOTE_GLYPH_HEIGHT = 5,
    GLYPH_TRANSPARENT = 15, // the background shade, left undrawn
};

// Digit d (1 to 9) is digit_glyphs[d - 1]: 9 x 13 shades, 117 bytes; the
// nine glyphs follow one another (1,053 bytes). Read by draw_board.
extern const uint8_t digit_glyphs[GLYPH_COUNT][DIGIT_GLYPH_HEIGHT * DIGIT_GLYPH_WIDTH];

// Note d (1 to 9) is note_glyphs[d - 1]: 4 x 5 pixels, only 0 (ink) and 15
// (background), 20 bytes each (180 bytes). Read by draw_board.
extern const uint8_t note_glyphs[GLYPH_COUNT][NOTE_GLYPH_HEIGHT * NOTE_GLYPH_WIDTH];
