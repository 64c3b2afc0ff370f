// Fills a surface for a test to draw on: the game itself never clears the
// screen (its pictures cover it), so this stays out of NINEGRID.COM.
#pragma once

#include <cstdint>
#include <cstring>

#include "gfx/video.h"

// Fills every pixel with colour (low 8 bits on VGA, colour & 3 on CGA). On
// CGA the bytes between the banks are left alone. Writes pixels, no flip.
inline void video_clear(video_surface* surface, int16_t colour) {
    if (surface->mode == MODE_VGA_256) {
        std::memset(surface->pixels, colour & 0xFF, VGA_FRAME_BYTES);
    } else if (surface->mode == MODE_CGA_4) {
        // The two-bit colour in all four pixel positions: 00, 55, AA or FF.
        int fill = (colour & 3) * 0x55;
        std::memset(surface->pixels, fill, CGA_BANK_BYTES);
        std::memset(surface->pixels + CGA_ODD_BANK, fill, CGA_BANK_BYTES);
    }
}
