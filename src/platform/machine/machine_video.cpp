// The video adapter: BIOS modes (INT 10h), the DAC and status ports, video
// memory in both graphics layouts, and text drawn by the BIOS teletype.
//
// Mode 13h is 320x200 with one byte per pixel at A000:0000. Mode 04h is the
// CGA's 320x200 with four pixels per byte at B800:0000, interlaced: the
// even lines come first, the odd lines from B800:2000. Text mode 3 shows no
// pixels; its output goes to the host instead (machine_dos.cpp).
#include "platform/machine/machine_internal.h"

#include <cstring>

namespace {

// A VGA in 320x200 draws 449 lines per frame at 70 Hz; the retrace bit is
// up for the 2 lines of the vertical sync pulse.
constexpr int64_t FRAME_NS = 1000000000 / 70;
constexpr int64_t RETRACE_NS = FRAME_NS * 2 / 449;

constexpr uint8_t STATUS_RETRACE = 0x08;        // bit 3: vertical retrace
constexpr uint8_t STATUS_NOT_DISPLAYING = 0x01; // bit 0: no pixels being sent

bool mode_supported(uint8_t mode) {
    switch (mode) {
    case MACHINE_MODE_TEXT:
    case MACHINE_MODE_CGA:
        return true; // a VGA shows the CGA modes too
    case MACHINE_MODE_VGA:
        return g_machine.config.has_vga;
    default:
        return false;
    }
}

void clear_video_memory(uint8_t mode) {
    if (mode == MACHINE_MODE_VGA) {
        std::memset(pc_memory(MACHINE_VGA_SEGMENT, 0), 0, 0x10000);
    } else if (mode == MACHINE_MODE_CGA) {
        std::memset(pc_memory(MACHINE_CGA_SEGMENT, 0), 0, 0x4000);
    } else {
        // Text memory is cleared to blanks: a space in light grey on black,
        // on all eight pages.
        uint8_t* text = pc_memory(MACHINE_CGA_SEGMENT, 0);
        for (size_t i = 0; i < 0x8000; i += 2) {
            text[i] = ' ';
            text[i + 1] = 0x07;
        }
    }
}

void set_mode(uint8_t mode) {
    g_machine.video.mode = mode;
    clear_video_memory(mode);
    machine_palette_default(g_machine.video.dac);
    g_machine.video.dac_write_index = 0;
    g_machine.video.dac_read_index = 0;
    g_machine.video.dac_write_step = 0;
    g_machine.video.dac_read_step = 0;
    g_machine.video.cursor_row = 0;
    g_machine.video.cursor_column = 0;
}

// Reading 3DAh with the real clock sleeps until the next edge of the retrace
// signal and answers the state after it, so the reads of a wait loop (until
// clear, then until set) alternate and the loop makes two or three reads
// that sleep instead of spinning. The edges follow from the state the last
// read answered, so a late wake-up cannot make a read miss a short retrace:
// after "in retrace" comes its end, after "not in retrace" the start of the
// next frame.
bool retrace_real() {
    int64_t now = machine_monotonic_ns();
    int64_t edge;
    if (g_machine.video.retrace_state) {
        edge = g_machine.video.retrace_last_edge_ns + RETRACE_NS;
    } else {
        edge = now - now % FRAME_NS + FRAME_NS;
    }
    if (edge > now) {
        machine_sleep_until(edge);
    }
    g_machine.video.retrace_last_edge_ns = edge;
    g_machine.video.retrace_state = !g_machine.video.retrace_state;
    return g_machine.video.retrace_state;
}

uint8_t status_register() {
    bool retrace;
    if (g_machine.config.clock == MACHINE_CLOCK_VIRTUAL) {
        // A repeatable run does not wait for the beam: every read flips the
        // state, so a wait for the next retrace ends at once.
        g_machine.video.retrace_state = !g_machine.video.retrace_state;
        retrace = g_machine.video.retrace_state;
    } else {
        retrace = retrace_real();
    }
    return retrace ? (STATUS_RETRACE | STATUS_NOT_DISPLAYING) : 0;
}

uint8_t columns(uint8_t mode) {
    return mode == MACHINE_MODE_TEXT ? 80 : 40;
}

size_t cga_offset(int x, int y) {
    // Even lines in the first bank, odd lines 2000h further on.
    return static_cast<size_t>((y & 1) * 0x2000 + (y >> 1) * 80 + (x >> 2));
}

int cga_shift(int x) {
    return 6 - 2 * (x & 3); // leftmost pixel of the byte in its top two bits
}

} // namespace

void machine_video_reset() {
    g_machine.video.retrace_state = false;
    g_machine.video.retrace_last_edge_ns = 0;
    set_mode(MACHINE_MODE_TEXT);
}

bool machine_video_graphics() {
    return g_machine.video.mode == MACHINE_MODE_VGA || g_machine.video.mode == MACHINE_MODE_CGA;
}

uint8_t machine_video_get_pixel(int x, int y) {
    if (g_machine.video.mode == MACHINE_MODE_VGA) {
        return *pc_memory(MACHINE_VGA_SEGMENT, static_cast<uint16_t>(y * PC_SCREEN_WIDTH + x));
    }
    uint8_t byte = *pc_memory(MACHINE_CGA_SEGMENT, static_cast<uint16_t>(cga_offset(x, y)));
    return static_cast<uint8_t>((byte >> cga_shift(x)) & 3);
}

void machine_video_set_pixel(int x, int y, uint8_t colour) {
    if (g_machine.video.mode == MACHINE_MODE_VGA) {
        *pc_memory(MACHINE_VGA_SEGMENT, static_cast<uint16_t>(y * PC_SCREEN_WIDTH + x)) = colour;
        return;
    }
    uint8_t* byte = pc_memory(MACHINE_CGA_SEGMENT, static_cast<uint16_t>(cga_offset(x, y)));
    int shift = cga_shift(x);
    *byte = static_cast<uint8_t>((*byte & ~(3 << shift)) | ((colour & 3) << shift));
}

uint8_t machine_video_white() {
    return g_machine.video.mode == MACHINE_MODE_VGA ? 15 : 3;
}

void machine_video_tty_put(uint8_t character) {
    uint8_t& row = g_machine.video.cursor_row;
    uint8_t& column = g_machine.video.cursor_column;
    switch (character) {
    case 0x07: // bell: a sound, nothing on screen
        return;
    case 0x08:
        if (column > 0) {
            --column;
        }
        return;
    case 0x0A: // line feed; the last row stays (no scrolling here)
        if (row < 24) {
            ++row;
        }
        return;
    case 0x0D:
        column = 0;
        return;
    default:
        break;
    }
    if (row < 25 && column < 40) {
        // Every character paints its whole cell, background included.
        const uint8_t* glyph = machine_font_glyph(character);
        uint8_t foreground = machine_video_white();
        for (int dy = 0; dy < 8; ++dy) {
            for (int dx = 0; dx < 8; ++dx) {
                bool on = (glyph[dy] >> (7 - dx)) & 1;
                machine_video_set_pixel(column * 8 + dx, row * 8 + dy, on ? foreground : 0);
            }
        }
    }
    if (++column >= 40) {
        column = 0;
        if (row < 24) {
            ++row;
        }
    }
}

void pc_int10(pc_regs* regs) {
    machine_require_powered();
    switch (pc_high(regs->ax)) {
    case 0x00: {
        uint8_t mode = pc_low(regs->ax);
        if (!mode_supported(mode)) {
            return;
        }
        const machine_host& host = g_machine.host;
        if (host.display_mode && !host.display_mode(host.context, mode)) {
            return;
        }
        set_mode(mode);
        machine_mouse_after_mode_set();
        return;
    }
    case 0x02:
        if (pc_high(regs->bx) == 0) {
            g_machine.video.cursor_row = pc_high(regs->dx);
            g_machine.video.cursor_column = pc_low(regs->dx);
        }
        return;
    case 0x03:
        regs->dx = pc_word(g_machine.video.cursor_row, g_machine.video.cursor_column);
        regs->cx = 0x0607; // the usual underline cursor shape
        return;
    case 0x0F:
        regs->ax = pc_word(columns(g_machine.video.mode), g_machine.video.mode);
        regs->bx = pc_word(0, pc_low(regs->bx));
        return;
    case 0x1A:
        // Only a VGA BIOS knows this call; older ones return AL unchanged.
        if (pc_low(regs->ax) == 0x00 && g_machine.config.has_vga) {
            regs->ax = pc_word(pc_high(regs->ax), 0x1A);
            regs->bx = 0x0008; // active: VGA with analogue colour monitor; no other
        }
        return;
    default:
        return;
    }
}

uint8_t pc_inb(uint16_t port) {
    machine_require_powered();
    switch (port) {
    case 0x3C8:
        return g_machine.video.dac_write_index;
    case 0x3C9: {
        if (!g_machine.config.has_vga) {
            return 0xFF;
        }
        uint8_t value =
            g_machine.video.dac[g_machine.video.dac_read_index * 3 + g_machine.video.dac_read_step];
        if (++g_machine.video.dac_read_step == 3) {
            g_machine.video.dac_read_step = 0;
            ++g_machine.video.dac_read_index;
        }
        return value;
    }
    case 0x3DA:
        return status_register();
    default:
        return 0xFF; // nothing answers: the data bus floats high
    }
}

void pc_outb(uint16_t port, uint8_t value) {
    machine_require_powered();
    if (!g_machine.config.has_vga) {
        return; // a CGA has no DAC
    }
    switch (port) {
    case 0x3C7:
        g_machine.video.dac_read_index = value;
        g_machine.video.dac_read_step = 0;
        return;
    case 0x3C8:
        g_machine.video.dac_write_index = value;
        g_machine.video.dac_write_step = 0;
        return;
    case 0x3C9:
        // The DAC converts 6 bits per component and ignores the top two. It
        // latches red and green and takes the colour in once blue arrives,
        // then moves on to the next index by itself (255 wraps to 0).
        g_machine.video.dac_latch[g_machine.video.dac_write_step] = value & 0x3F;
        if (++g_machine.video.dac_write_step == 3) {
            std::memcpy(&g_machine.video.dac[g_machine.video.dac_write_index * 3],
                        g_machine.video.dac_latch, 3);
            g_machine.video.dac_write_step = 0;
            ++g_machine.video.dac_write_index;
        }
        return;
    default:
        return;
    }
}

uint8_t machine_video_mode() {
    machine_require_powered();
    return g_machine.video.mode;
}

bool machine_display(uint8_t indices[PC_SCREEN_WIDTH * PC_SCREEN_HEIGHT], uint8_t rgb[768]) {
    machine_require_powered();
    if (!machine_video_graphics()) {
        return false;
    }
    if (g_machine.video.mode == MACHINE_MODE_VGA) {
        std::memcpy(indices, pc_memory(MACHINE_VGA_SEGMENT, 0), PC_SCREEN_WIDTH * PC_SCREEN_HEIGHT);
        for (int i = 0; i < 768; ++i) {
            uint8_t v = g_machine.video.dac[i];
            // 6 bits to 8: repeat the top bits below so 63 becomes 255.
            rgb[i] = static_cast<uint8_t>((v << 2) | (v >> 4));
        }
        return true;
    }
    for (int y = 0; y < PC_SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < PC_SCREEN_WIDTH; ++x) {
            indices[y * PC_SCREEN_WIDTH + x] = machine_video_get_pixel(x, y);
        }
    }
    // Mode 04h's default palette: black, cyan, magenta, white.
    static const uint8_t CGA_RGB[12] = {0x00, 0x00, 0x00, 0x55, 0xFF, 0xFF,
                                        0xFF, 0x55, 0xFF, 0xFF, 0xFF, 0xFF};
    std::memset(rgb, 0, 768);
    std::memcpy(rgb, CGA_RGB, sizeof CGA_RGB);
    return true;
}
