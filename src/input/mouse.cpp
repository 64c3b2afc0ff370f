// The mouse driver calls: reset (0000h), show (0001h), hide (0002h),
// position (0003h) and release data (0006h). The driver keeps the counts and
// positions; nothing is kept here.
#include "input/mouse.h"

#include "platform/pc.h"

namespace {

constexpr uint16_t DRIVER_INSTALLED = 0xFFFF;
constexpr uint16_t BUTTONS_HELD = 0x0003; // left and right

} // namespace

uint16_t mouse_reset() {
    pc_regs regs = {0x0000, 0, 0, 0};
    pc_int33(&regs);
    return regs.ax == DRIVER_INSTALLED ? regs.bx : 0;
}

void mouse_show() {
    pc_regs regs = {0x0001, 0, 0, 0};
    pc_int33(&regs);
}

void mouse_hide() {
    pc_regs regs = {0x0002, 0, 0, 0};
    pc_int33(&regs);
}

int16_t mouse_release(int16_t* x, int16_t* y) {
    for (uint16_t button = 0; button < 2; ++button) {
        pc_regs regs = {0x0006, button, 0, 0};
        pc_int33(&regs);
        if (regs.bx == 0) {
            continue;
        }
        // A click counts when both buttons are up: a release read while a
        // button is still down (a chord, or a quick press again) is dropped,
        // and the driver has already cleared its count.
        if (regs.ax & BUTTONS_HELD) {
            continue;
        }
        if (x != nullptr) {
            *x = static_cast<int16_t>(regs.cx);
        }
        if (y != nullptr) {
            *y = static_cast<int16_t>(regs.dx);
        }
        return static_cast<int16_t>(button + 1);
    }
    return 0;
}
