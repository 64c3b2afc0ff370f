// Text at a position of the console's character grid in a graphics mode.
#pragma once

#include <cstdint>

// Writes text (zero-terminated, printed as is, '%' included) at
// row 0..24, column 0..39, that is from pixel (8 * column, 8 * row). Every
// character paints its whole 8x8 cell in the console's colours. Line ends and
// text running past column 39 are not defined. Call it between mouse_hide and
// mouse_show.
void print_at(int16_t row, int16_t column, const char* text);

// A text box: lines[0..count-1] from (row, column) down, one per row, with
// the mouse cursor hidden meanwhile (one mouse_hide, one mouse_show).
// Lines of equal width make a solid block.
void print_box(int16_t row, int16_t column, const char* const* lines, int16_t count);

// The message box over the middle of the grid: message (14 characters) on
// row 11 from column 16, between blank lines of the same width on rows 10
// and 12, drawn as print_box does.
void print_message_box(const char* message);
