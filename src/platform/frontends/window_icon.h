// The program's icon, drawn in code: a small 9x9 grid with a few digits
// filled in. The window shows it, and the install step writes it as a PNG
// for the desktop entry.
#pragma once

#include <cstdint>

inline constexpr int WINDOW_ICON_SIZE = 64;

// Fills size x size pixels (WINDOW_ICON_SIZE squared), rows from the top,
// each 0xAARRGGBB.
void window_icon_draw(uint32_t* pixels);
