// The picture for the page's canvas, and the mouse on it.
//
// The canvas holds the PC's 320x200 pixels; the page's CSS stretches it to
// the 4:3 shape of a monitor of the time, letterboxed and unsmoothed. A new
// picture is the colour indices turned into RGBA through a 256-entry table,
// as the canvas's 2D context takes them (putImageData).
#pragma once

#include <cstdint>

#include "platform/pc.h"

struct web_view {
    // The display as last presented, to skip presents that change nothing.
    bool shown_valid;
    uint8_t shown_indices[PC_SCREEN_WIDTH * PC_SCREEN_HEIGHT];
    uint8_t shown_rgb[768];
    uint8_t indices[PC_SCREEN_WIDTH * PC_SCREEN_HEIGHT];
    uint8_t rgb[768];
    uint32_t colours[256]; // RGBA as the canvas stores it, little end first
    uint32_t pixels[PC_SCREEN_WIDTH * PC_SCREEN_HEIGHT];
};

// True, with the picture in `pixels`, when the display differs from what
// was last put there (which it then remembers); false in a text mode.
bool web_view_update(web_view* view);

// The mouse driver's position (x 0..639, y 0..199) for a pointer at (x, y)
// CSS pixels from the top left corner of a canvas shown width x height CSS
// pixels large, measured at the pixel's centre; points off the canvas are
// clamped to its nearest edge.
void web_point_to_driver(double x, double y, double width, double height, int* driver_x,
                         int* driver_y);

// The driver's button (0 left, 1 right) that a touch at driver position
// (x, y) stands for: a long press is a right click, and so is a tap on the
// grid while the page's note mode is on; any other tap is a left click, so
// the digit buttons still select a digit in note mode.
int web_touch_button(int driver_x, int driver_y, bool long_press, bool note_mode);
