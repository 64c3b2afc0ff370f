// The mouse, through the mouse driver (INT 33h).
//
// Coordinates are the driver's own: x 0..639 across the 320-pixel screen (two
// units per pixel column), y 0..199; nothing here scales them. The driver
// draws its cursor into video memory, so callers hide it around their own
// writes there, in matched pairs.
#pragma once

#include <cstdint>

// Button codes of mouse_release: 0 for no release.
constexpr int16_t BUTTON_LEFT = 1;
constexpr int16_t BUTTON_RIGHT = 2;

// Resets the driver. The number of buttons it reports (2, or 0xFFFF
// for two with some drivers), or 0 when there is no usable driver. The
// cursor stays hidden until the first mouse_show.
uint16_t mouse_reset();

// Around writes into video memory: show undoes one hide (the driver nests
// them; the cursor shows when every hide has been undone).
void mouse_show();
void mouse_hide();

// BUTTON_LEFT or BUTTON_RIGHT for a release since the
// last call (left first, the right one then waits for the next call), with
// the position of its latest release in x and y where given; 0 and nothing
// stored when there is none. A release seen while any button is held is
// dropped for good.
int16_t mouse_release(int16_t* x, int16_t* y);
