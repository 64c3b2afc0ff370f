// The mouse driver (INT 33h) and its cursor.
//
// The driver keeps the pointer position in its own coordinates (x 0..639
// across the 320-pixel screen, y 0..199), the buttons held now, and per
// button a release counter with the position of the latest release. In a
// graphics mode it draws its cursor, an arrow, straight into video memory:
// it saves the block of pixels under the arrow first and puts the block
// back when the cursor is hidden or moves. A program that writes into video
// memory under a shown cursor therefore sees its writes undone (or the
// arrow copied into its picture) when the cursor next moves: that is why
// programs hide the cursor around their drawing.
#include "platform/machine/machine_internal.h"

namespace {

constexpr int MAX_X = 639;
constexpr int MAX_Y = PC_SCREEN_HEIGHT - 1;

bool cursor_visible() {
    return g_machine.mouse.reset_done && g_machine.mouse.hide_counter == 0 &&
           machine_video_graphics();
}

bool on_screen(int x, int y) {
    return x >= 0 && x < PC_SCREEN_WIDTH && y >= 0 && y < PC_SCREEN_HEIGHT;
}

void draw_cursor() {
    if (g_machine.mouse.cursor_drawn) {
        return;
    }
    int left = g_machine.mouse.x / 2; // two driver units per pixel
    int top = g_machine.mouse.y;
    uint8_t outline = 0;
    uint8_t fill = machine_video_white();
    for (int r = 0; r < MACHINE_CURSOR_HEIGHT; ++r) {
        for (int c = 0; c < MACHINE_CURSOR_WIDTH; ++c) {
            int x = left + c;
            int y = top + r;
            if (!on_screen(x, y)) {
                continue; // clipped at the screen edges
            }
            // Like a real driver, the whole rectangle is saved, not only
            // the pixels the arrow covers.
            g_machine.mouse.cursor_saved[r * MACHINE_CURSOR_WIDTH + c] =
                machine_video_get_pixel(x, y);
            char shape = MACHINE_CURSOR_ARROW[r][c];
            if (shape != '.') {
                machine_video_set_pixel(x, y, shape == 'X' ? outline : fill);
            }
        }
    }
    g_machine.mouse.cursor_pixel_x = left;
    g_machine.mouse.cursor_pixel_y = top;
    g_machine.mouse.cursor_drawn = true;
}

void erase_cursor() {
    if (!g_machine.mouse.cursor_drawn) {
        return;
    }
    for (int r = 0; r < MACHINE_CURSOR_HEIGHT; ++r) {
        for (int c = 0; c < MACHINE_CURSOR_WIDTH; ++c) {
            int x = g_machine.mouse.cursor_pixel_x + c;
            int y = g_machine.mouse.cursor_pixel_y + r;
            if (on_screen(x, y)) {
                machine_video_set_pixel(x, y,
                                        g_machine.mouse.cursor_saved[r * MACHINE_CURSOR_WIDTH + c]);
            }
        }
    }
    g_machine.mouse.cursor_drawn = false;
}

void forget_release(int button) {
    g_machine.mouse.release_count[button] = 0;
    g_machine.mouse.release_x[button] = 0;
    g_machine.mouse.release_y[button] = 0;
}

// Power-on and a driver reset alike: the cursor hidden and centred, every
// release forgotten.
void centre_and_forget() {
    g_machine.mouse.hide_counter = -1;
    g_machine.mouse.x = (MAX_X + 1) / 2;
    g_machine.mouse.y = (MAX_Y + 1) / 2;
    for (int b = 0; b < 2; ++b) {
        forget_release(b);
    }
}

void reset_driver(pc_regs* regs) {
    erase_cursor();
    centre_and_forget();
    g_machine.mouse.reset_done = true;
    regs->ax = 0xFFFF;
    regs->bx = 2;
}

} // namespace

void machine_mouse_power_on() {
    centre_and_forget();
    g_machine.mouse.buttons = 0;
    g_machine.mouse.reset_done = false;
    g_machine.mouse.cursor_drawn = false;
}

void machine_mouse_after_mode_set() {
    // The mode set wiped video memory; the saved block is stale.
    g_machine.mouse.cursor_drawn = false;
    if (cursor_visible()) {
        draw_cursor();
    }
}

void pc_int33(pc_regs* regs) {
    machine_require_powered();
    if (!g_machine.config.has_mouse) {
        return; // no driver behind the vector: the call comes back unchanged
    }
    switch (regs->ax) {
    case 0x0000:
        reset_driver(regs);
        return;
    case 0x0001:
        // The counter never goes above 0: extra shows do not need extra
        // hides to take the cursor away.
        if (g_machine.mouse.hide_counter < 0) {
            ++g_machine.mouse.hide_counter;
        }
        if (cursor_visible()) {
            draw_cursor();
        }
        return;
    case 0x0002:
        erase_cursor();
        if (g_machine.mouse.hide_counter > -32768) {
            --g_machine.mouse.hide_counter;
        }
        return;
    case 0x0003:
        g_machine.activity.input_polled = true;
        regs->bx = g_machine.mouse.buttons;
        regs->cx = static_cast<uint16_t>(g_machine.mouse.x);
        regs->dx = static_cast<uint16_t>(g_machine.mouse.y);
        return;
    case 0x0006: {
        g_machine.activity.input_polled = true;
        uint16_t button = regs->bx;
        regs->ax = g_machine.mouse.buttons;
        if (button > 1) {
            regs->bx = 0;
            regs->cx = 0;
            regs->dx = 0;
            return;
        }
        // Reading the release data clears it: a release is reported once.
        regs->bx = g_machine.mouse.release_count[button];
        regs->cx = static_cast<uint16_t>(g_machine.mouse.release_x[button]);
        regs->dx = static_cast<uint16_t>(g_machine.mouse.release_y[button]);
        forget_release(button);
        return;
    }
    default:
        return;
    }
}

void machine_mouse_move(int x, int y) {
    machine_require_powered();
    x = x < 0 ? 0 : (x > MAX_X ? MAX_X : x);
    y = y < 0 ? 0 : (y > MAX_Y ? MAX_Y : y);
    bool pixel_moved = (x / 2 != g_machine.mouse.x / 2) || (y != g_machine.mouse.y);
    g_machine.mouse.x = x;
    g_machine.mouse.y = y;
    if (pixel_moved && g_machine.mouse.cursor_drawn) {
        erase_cursor();
        draw_cursor();
    }
}

void machine_mouse_button(int button, bool down) {
    machine_require_powered();
    if (button < 0 || button > 1) {
        return;
    }
    uint16_t bit = static_cast<uint16_t>(1u << button);
    bool was_down = (g_machine.mouse.buttons & bit) != 0;
    if (was_down && !down) {
        uint16_t& count = g_machine.mouse.release_count[button];
        if (count < 0xFFFF) {
            ++count;
        }
        g_machine.mouse.release_x[button] = g_machine.mouse.x;
        g_machine.mouse.release_y[button] = g_machine.mouse.y;
    }
    g_machine.mouse.buttons = static_cast<uint16_t>(down ? (g_machine.mouse.buttons | bit)
                                                         : (g_machine.mouse.buttons & ~bit));
}

bool machine_mouse_cursor_shown() {
    machine_require_powered();
    return g_machine.config.has_mouse && g_machine.mouse.reset_done &&
           g_machine.mouse.hide_counter == 0;
}
