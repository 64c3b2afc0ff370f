// The picture data file ("ninegrid.dat"): where its three pieces lie. The
// file has no header; the game and the picture tool both read it by these
// offsets.
#pragma once

#include <cstdint>

// The background: a picture stream of the whole 320 x 200 screen.
constexpr int32_t PICTURE_BACKGROUND_OFFSET = 0;
// The palette block: 240 RGB triples of 6-bit intensities, colours 16..255.
constexpr int32_t PICTURE_PALETTE_OFFSET = 32702;
constexpr int16_t PICTURE_PALETTE_FIRST = 16;
constexpr int16_t PICTURE_PALETTE_COLOURS = 240;
// The congratulation: a picture stream of 142 x 62 shade values, drawn with
// base 0 so that they are palette indices; 31 lets the screen show through.
// It is shown at (116, 60), inside the grid.
constexpr int32_t PICTURE_CONGRATULATION_OFFSET = 33422;
constexpr int16_t PICTURE_CONGRATULATION_WIDTH = 142;
constexpr int16_t PICTURE_CONGRATULATION_HEIGHT = 62;
constexpr int16_t PICTURE_CONGRATULATION_TRANSPARENT = 31;
constexpr int16_t PICTURE_CONGRATULATION_X = 116;
constexpr int16_t PICTURE_CONGRATULATION_Y = 60;
