// Text at a position of the console's character grid in a graphics mode.
#pragma once

#include <cstdint>

// Text boxes: writes text (zero-terminated, printed as is, '%' included) at
// row 0..24, column 0..39, that is from pixel (8 * column, 8 * row). Every
// character paints its whole 8x8 cell in the console's colours. Line ends and
// text running past column 39 are not defined. Call it between mouse_hide and
// mouse_show.
void print_at(int16_t row, int16_t column, const char* text);
