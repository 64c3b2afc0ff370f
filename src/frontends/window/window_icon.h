// The program's icon, drawn in code: a small 9x9 grid with a few digits
// filled in. The window shows it, and the build writes it as PNGs of every
// size the desktop asks for.
#pragma once

#include <cstdint>

// The size the window shows, which is the design's own pixel grid.
inline constexpr int WINDOW_ICON_SIZE = 64;

// Fills size x size pixels (size 1 or more), rows from the top, each
// 0xAARRGGBB: the design scaled, exactly at multiples of WINDOW_ICON_SIZE.
void window_icon_draw(uint32_t* pixels, int size);
