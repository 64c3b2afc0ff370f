// The video surface: the game's one 320x200 drawing target and its
// primitives.
//
// A surface is either VGA mode 13h (one byte per pixel, linear) or CGA mode
// 04h (two bits per pixel, even lines in one bank and odd lines in another),
// drawn straight into video memory or into an off-screen buffer that
// video_flip copies over in one piece. Nothing here clips: callers keep every
// pixel on the screen (x 0..319, y 0..199). Nothing here hides the mouse
// cursor either: callers hide it around writes into video memory.
#pragma once

#include <cstdint>

#include "platform/pc.h"

// Bit of video_surface.flags: pixels is an off-screen buffer that the
// surface owns.
constexpr uint16_t SURFACE_DOUBLE_BUFFER = 0x0001;

// The two video modes a surface can be opened in (BIOS mode numbers).
constexpr uint16_t MODE_VGA_256 = 0x13;
constexpr uint16_t MODE_CGA_4 = 0x04;

// Byte sizes of a VGA line and of the frame buffers. The CGA buffer mirrors
// video memory: the even bank, 192 bytes holding no pixels, then the odd
// bank.
constexpr int32_t VGA_LINE_BYTES = PC_SCREEN_WIDTH;
constexpr int32_t VGA_FRAME_BYTES = VGA_LINE_BYTES * PC_SCREEN_HEIGHT;
constexpr int32_t CGA_BANK_BYTES = 8000;
constexpr int32_t CGA_ODD_BANK = 8192; // offset of the odd-line bank
constexpr int32_t CGA_FRAME_BYTES = CGA_ODD_BANK + CGA_BANK_BYTES;

struct video_surface {
    uint8_t* pixels;    // off-screen buffer, or video memory at A000:0000 / B800:0000
    uint8_t saved_mode; // BIOS mode to restore at video_close
    uint16_t flags;     // as given to video_open; only SURFACE_DOUBLE_BUFFER is read
    uint16_t mode;      // MODE_VGA_256 or MODE_CGA_4
};

// The byte of pixel (x, y) in a VGA surface's frame. Nothing is clipped.
inline uint8_t* vga_pixel_address(video_surface* surface, int16_t x, int16_t y) {
    return surface->pixels + static_cast<int32_t>(y) * VGA_LINE_BYTES + x;
}

// 1 when the BIOS answers the VGA display combination call, else 0.
int16_t vga_present();

// Opens a surface in mode with flags (SURFACE_DOUBLE_BUFFER adds a
// zero-filled off-screen buffer) and switches the display into the mode.
// Null for any other mode, when memory runs out, or when the display does not
// take the mode; then the video mode is unchanged and nothing stays allocated.
video_surface* video_open(uint16_t mode, uint16_t flags);

// Restores the mode active before video_open and releases the
// surface and its buffer. The pointer is not used afterwards.
void video_close(video_surface* surface);

// Copies an off-screen buffer to video memory (the two
// CGA banks only, not the bytes between them). Nothing without a buffer.
// Does not wait for the retrace.
void video_flip(video_surface* surface);

// Around drawing onto the screen, since the mouse driver keeps its cursor
// in video memory. video_begin_draw hides the cursor when there is no
// off-screen buffer (the drawing goes straight to the display);
// video_end_draw then flips a buffer (with the cursor hidden for the copy)
// and shows the cursor. Together they make exactly one mouse_hide and one
// mouse_show.
void video_begin_draw(video_surface* surface);
void video_end_draw(video_surface* surface);

// Returns at the start of the next
// vertical retrace (one already under way is let pass). No time limit.
void wait_vretrace();

// The mode 04h writer behind fill_hline (colour & 3); the other pixels
// sharing a byte keep their colours.
void cga_pixel_run(video_surface* surface, int16_t x, int16_t y, int16_t colour, int16_t count);

// Horizontal line of length pixels from (x, y) rightwards, also a single
// pixel (length 1); length <= 0 writes nothing.
void fill_hline(video_surface* surface, int16_t x, int16_t y, int16_t length, int16_t colour);

// Vertical line of length pixels from (x, y) downwards; length <= 0 writes
// nothing.
void draw_vline(video_surface* surface, int16_t x, int16_t y, int16_t length, int16_t colour);

// One-pixel outline just inside the width x height box at (x, y); width and
// height at least 1 (smaller values are not defined).
void draw_rect(video_surface* surface, int16_t x, int16_t y, int16_t width, int16_t height,
               int16_t colour);

// Filled width x height box at (x, y); height <= 0 or width <= 0 writes
// nothing.
void fill_rect(video_surface* surface, int16_t x, int16_t y, int16_t width, int16_t height,
               int16_t colour);

// CGA background pattern: copies the 80 bytes of pixel line source over line
// destination (lines 0..199, CGA layout). For MODE_CGA_4 surfaces only; the
// mode is not checked.
void cga_copy_line(video_surface* surface, int16_t destination, int16_t source);
