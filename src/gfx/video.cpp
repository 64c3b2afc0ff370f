// The video surface: opening and closing the mode, the flip, and the pixel
// primitives for the two frame buffer layouts.
//
// Mode 13h is 200 lines of 320 bytes. Mode 04h packs four pixels per byte,
// the leftmost in the top two bits, 80 bytes per line; even lines lie at
// B800:0000 and odd lines at B800:2000, as the CGA's 6845 scans them.
#include "gfx/video.h"

#include <cstdlib>
#include <cstring>

#include "input/mouse.h"
#include "platform/pc.h"

namespace {

constexpr uint16_t VGA_SEGMENT = 0xA000;
constexpr uint16_t CGA_SEGMENT = 0xB800;
constexpr uint16_t INPUT_STATUS_PORT = 0x3DA;
constexpr uint8_t STATUS_VRETRACE = 0x08;
constexpr int32_t CGA_LINE_BYTES = 80;

// Per x & 3: the AND mask that clears the pixel in its byte, and the left
// shift that puts a two-bit colour there.
constexpr uint8_t CGA_PIXEL_MASK[4] = {0x3F, 0xCF, 0xF3, 0xFC};
constexpr uint8_t CGA_PIXEL_SHIFT[4] = {6, 4, 2, 0};

// Offset of the first byte of a pixel line in the CGA layout.
int32_t cga_line_start(int16_t line) {
    return (line & 1) * CGA_ODD_BANK + (line >> 1) * CGA_LINE_BYTES;
}

void bios_set_mode(uint8_t mode) {
    pc_regs regs = {pc_word(0x00, mode), 0, 0, 0};
    pc_int10(&regs);
}

uint8_t bios_get_mode() {
    pc_regs regs = {pc_word(0x0F, 0), 0, 0, 0};
    pc_int10(&regs);
    return pc_low(regs.ax);
}

void release(video_surface* surface) {
    if (surface->flags & SURFACE_DOUBLE_BUFFER) {
        free(surface->pixels);
    }
    free(surface);
}

} // namespace

int16_t vga_present() {
    pc_regs regs = {0x1A00, 0, 0, 0};
    pc_int10(&regs);
    return pc_low(regs.ax) == 0x1A ? 1 : 0;
}

video_surface* video_open(uint16_t mode, uint16_t flags) {
    if (mode != MODE_CGA_4 && mode != MODE_VGA_256) {
        return nullptr;
    }
    video_surface* surface = static_cast<video_surface*>(malloc(sizeof(video_surface)));
    if (surface == nullptr) {
        return nullptr;
    }
    surface->flags = flags;
    surface->mode = mode;
    if (flags & SURFACE_DOUBLE_BUFFER) {
        size_t size = mode == MODE_VGA_256 ? VGA_FRAME_BYTES : CGA_FRAME_BYTES;
        surface->pixels = static_cast<uint8_t*>(calloc(size, 1));
        if (surface->pixels == nullptr) {
            free(surface);
            return nullptr;
        }
    } else {
        surface->pixels = pc_memory(mode == MODE_VGA_256 ? VGA_SEGMENT : CGA_SEGMENT, 0);
    }
    // Everything is allocated before the switch, so a failed open leaves the
    // display where the caller can still print its error line.
    surface->saved_mode = bios_get_mode();
    bios_set_mode(static_cast<uint8_t>(mode));
    // A display that cannot show the mode (a window that would not open)
    // ignores the switch; ask back rather than draw into an unseen mode.
    if (bios_get_mode() != mode) {
        release(surface);
        return nullptr;
    }
    return surface;
}

void video_close(video_surface* surface) {
    bios_set_mode(surface->saved_mode);
    release(surface);
}

void video_flip(video_surface* surface) {
    if (!(surface->flags & SURFACE_DOUBLE_BUFFER)) {
        return;
    }
    if (surface->mode == MODE_VGA_256) {
        memcpy(pc_memory(VGA_SEGMENT, 0), surface->pixels, VGA_FRAME_BYTES);
    } else if (surface->mode == MODE_CGA_4) {
        memcpy(pc_memory(CGA_SEGMENT, 0), surface->pixels, CGA_BANK_BYTES);
        memcpy(pc_memory(CGA_SEGMENT, CGA_ODD_BANK), surface->pixels + CGA_ODD_BANK,
               CGA_BANK_BYTES);
    }
}

void wait_vretrace() {
    while (pc_inb(INPUT_STATUS_PORT) & STATUS_VRETRACE) {
    }
    while (!(pc_inb(INPUT_STATUS_PORT) & STATUS_VRETRACE)) {
    }
}

void cga_pixel_run(video_surface* surface, int16_t x, int16_t y, int16_t colour, int16_t count) {
    uint8_t* line = surface->pixels + cga_line_start(y);
    uint8_t pixel = static_cast<uint8_t>(colour & 3);
    for (int16_t i = 0; i < count; ++i) {
        int32_t column = x + i;
        uint8_t* byte = line + (column >> 2);
        *byte = static_cast<uint8_t>((*byte & CGA_PIXEL_MASK[column & 3]) |
                                     (pixel << CGA_PIXEL_SHIFT[column & 3]));
    }
}

void fill_hline(video_surface* surface, int16_t x, int16_t y, int16_t length, int16_t colour) {
    if (length <= 0) {
        return;
    }
    if (surface->mode == MODE_VGA_256) {
        memset(vga_pixel_address(surface, x, y), colour & 0xFF, static_cast<size_t>(length));
    } else if (surface->mode == MODE_CGA_4) {
        cga_pixel_run(surface, x, y, colour, length);
    }
}

void draw_vline(video_surface* surface, int16_t x, int16_t y, int16_t length, int16_t colour) {
    // In VGA a column is every 320th byte: written directly, it costs no
    // call per pixel (on a 386 the calls were most of a board's drawing).
    if (surface->mode == MODE_VGA_256) {
        uint8_t* pixel = vga_pixel_address(surface, x, y);
        for (int16_t i = 0; i < length; ++i, pixel += VGA_LINE_BYTES) {
            *pixel = static_cast<uint8_t>(colour & 0xFF);
        }
        return;
    }
    for (int16_t i = 0; i < length; ++i) {
        fill_hline(surface, x, static_cast<int16_t>(y + i), 1, colour);
    }
}

void draw_rect(video_surface* surface, int16_t x, int16_t y, int16_t width, int16_t height,
               int16_t colour) {
    int16_t right = static_cast<int16_t>(x + width - 1);
    int16_t bottom = static_cast<int16_t>(y + height - 1);
    fill_hline(surface, x, y, width, colour);
    draw_vline(surface, x, y, height, colour);
    draw_vline(surface, right, y, height, colour);
    fill_hline(surface, x, bottom, width, colour);
}

void fill_rect(video_surface* surface, int16_t x, int16_t y, int16_t width, int16_t height,
               int16_t colour) {
    // VGA lines are byte fills one line apart: no call per line.
    if (surface->mode == MODE_VGA_256) {
        uint8_t* line = vga_pixel_address(surface, x, y);
        for (int16_t i = 0; i < height && width > 0; ++i, line += VGA_LINE_BYTES) {
            memset(line, colour & 0xFF, static_cast<size_t>(width));
        }
        return;
    }
    for (int16_t i = 0; i < height; ++i) {
        fill_hline(surface, x, static_cast<int16_t>(y + i), width, colour);
    }
}

void cga_copy_line(video_surface* surface, int16_t destination, int16_t source) {
    memmove(surface->pixels + cga_line_start(destination), surface->pixels + cga_line_start(source),
            CGA_LINE_BYTES);
}

void video_begin_draw(video_surface* surface) {
    if (!(surface->flags & SURFACE_DOUBLE_BUFFER)) {
        mouse_hide();
    }
}

void video_end_draw(video_surface* surface) {
    if (surface->flags & SURFACE_DOUBLE_BUFFER) {
        mouse_hide();
        video_flip(surface);
    }
    mouse_show();
}
