// The display as the canvas's pixels, and the mouse mapped onto the canvas.
#include "web_view.h"

#include "gfx/layout.h"
#include "platform/machine/machine.h"

#include <cmath>
#include <cstring>

namespace {

int clamp(int value, int low, int high) {
    return value < low ? low : value > high ? high : value;
}

// Whether a driver position lies inside the grid's outer frame.
bool on_grid(int driver_x, int driver_y) {
    int x = driver_x / 2; // two driver units per pixel column
    return x > cell_frame_x(0) && x < cell_frame_x(8) + CELL_FRAME_WIDTH &&
           driver_y > cell_frame_y(0) && driver_y < cell_frame_y(8) + CELL_FRAME_HEIGHT;
}

} // namespace

bool web_view_update(web_view* view) {
    if (!machine_display(view->indices, view->rgb)) {
        return false; // a text mode: the page shows the program's output instead
    }
    bool same = view->shown_valid &&
                std::memcmp(view->indices, view->shown_indices, sizeof view->indices) == 0 &&
                std::memcmp(view->rgb, view->shown_rgb, sizeof view->rgb) == 0;
    if (same) {
        return false;
    }
    if (!view->shown_valid || std::memcmp(view->rgb, view->shown_rgb, sizeof view->rgb) != 0) {
        for (int i = 0; i < 256; ++i) {
            const uint8_t* c = view->rgb + 3 * i;
            view->colours[i] = 0xFF000000u | static_cast<uint32_t>(c[2]) << 16 |
                               static_cast<uint32_t>(c[1]) << 8 | c[0];
        }
    }
    for (int i = 0; i < PC_SCREEN_WIDTH * PC_SCREEN_HEIGHT; ++i) {
        view->pixels[i] = view->colours[view->indices[i]];
    }
    std::memcpy(view->shown_indices, view->indices, sizeof view->indices);
    std::memcpy(view->shown_rgb, view->rgb, sizeof view->rgb);
    view->shown_valid = true;
    return true;
}

void web_point_to_driver(double x, double y, double width, double height, int* driver_x,
                         int* driver_y) {
    if (width <= 0.0 || height <= 0.0) {
        *driver_x = 0;
        *driver_y = 0;
        return;
    }
    // The driver counts 640 across and 200 down.
    auto across = static_cast<int>(std::floor((x + 0.5) * 640.0 / width));
    auto down = static_cast<int>(std::floor((y + 0.5) * PC_SCREEN_HEIGHT / height));
    *driver_x = clamp(across, 0, 639);
    *driver_y = clamp(down, 0, PC_SCREEN_HEIGHT - 1);
}

int web_touch_button(int driver_x, int driver_y, bool long_press, bool note_mode) {
    return long_press || (note_mode && on_grid(driver_x, driver_y)) ? 1 : 0;
}
