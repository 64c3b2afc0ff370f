// Scaling the 320x200 indexed screen onto the window's 4:3 area, sharp and
// without a blur: as if the screen were first blown up by the largest whole
// factor per axis (nearest neighbour) and that picture then stretched by
// less than two with bilinear smoothing. Only the last step's fraction
// smooths, so at most one window pixel between two screen pixels is a mix.
//
// Both steps are folded into one table per axis, built once per area size:
// for each window column (row) the screen column (row) it shows, the
// neighbour it leans towards and how much. Drawing then reads the screen
// and the colour table once per window pixel, and a window row that shows
// the same as the row above is copied from it.
#pragma once

#include <cstdint>

#include "platform/pc.h"

// A rectangle in window or screen pixels.
struct window_rect {
    int x;
    int y;
    int w;
    int h;
};

// What one window pixel along an axis shows: `first` mixed with `second`
// by weight/256 (weight 0: `first` alone, and `second` equals it).
struct window_axis_step {
    uint16_t first;
    uint16_t second;
    uint16_t weight; // 0..255
};

// Fills steps[0..dest-1] for showing `source` pixels on `dest` (both at
// least 1), sampling at window pixel centres as a bilinear filter does.
void window_axis_build(int source, int dest, window_axis_step* steps);

// Mixes two pixels byte by byte: a * (256 - weight) / 256 + b * weight / 256,
// rounded. Works for any layout of four 8-bit channels.
uint32_t window_mix(uint32_t a, uint32_t b, uint32_t weight);

// The tables and line buffers for one area; all null while not fitted.
struct window_scaler {
    window_rect area;
    window_axis_step* columns; // area.w steps
    window_axis_step* rows;    // area.h steps
    uint32_t* lines;           // three rows of area.w pixels for mixing and converting
};

// Makes the scaler fit the area (kept when it has that size already).
// Answers false, leaving the scaler unfitted, when memory runs out.
bool window_scaler_fit(window_scaler* scaler, window_rect area);

// Frees the tables; the scaler is unfitted afterwards.
void window_scaler_free(window_scaler* scaler);

// The window rectangle (inside the area) whose pixels show any pixel of
// screen rectangle `changed`; w and h 0 when none does or when unfitted.
window_rect window_scaler_span(const window_scaler* scaler, window_rect changed);

// Where the pixels go: a buffer whose first pixel is window pixel
// (x, y). Its 32-bit pixels take `colours` as they are (already in the
// target's layout) when `convert` is null; otherwise rows are drawn in
// ARGB8888 and handed to `convert`, which writes one row of w pixels at
// window (x, y) in the target's own format.
struct window_target {
    uint8_t* pixels;
    int x;
    int y;
    int pitch; // bytes from one row to the next
    int bytes_per_pixel;
    void (*convert)(const window_target* target, int x, int y, int w, const uint32_t* row);
    void* context; // for `convert`
};

// The address of window pixel (x, y) in the target.
uint8_t* window_target_at(const window_target* target, int x, int y);

// Draws window rectangle `rect` (inside the area, as window_scaler_span
// answers it) from the screen's indices and its 256 colours.
void window_scaler_draw(const window_scaler* scaler, const uint8_t* indices,
                        const uint32_t* colours, window_rect rect, const window_target* target);
