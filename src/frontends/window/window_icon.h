// The program's icon, drawn in code: a small 9x9 grid with a few digits
// filled in. The window shows it, and the build writes it as PNGs of every
// size the desktop asks for.
#pragma once

#include <cstdint>

// The size the window shows, the largest size the design is drawn for.
inline constexpr int WINDOW_ICON_SIZE = 64;

// The size of the pixel grid the design is drawn on for an icon of `size`
// pixels: 64, 32, 24 or 16, the largest that divides it, each of its
// pixels a square of whole pixels; 0 for a size none divides.
int window_icon_grid_for(int size);

// Fills size x size pixels (size 1 or more), rows from the top, each
// 0xAARRGGBB: the design drawn on the grid window_icon_grid_for names and
// scaled up by repeating pixels, or, for other sizes, the largest design
// averaged down.
void window_icon_draw(uint32_t* pixels, int size);
