// The idle yield (INT 2Fh AX=1680h, release the virtual machine's time
// slice) and the polling wait built on it.
#include "input/idle.h"

#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/pc.h"

void idle_yield() {
    pc_regs regs = {0x1680, 0, 0, 0};
    pc_int2f(&regs);
}

void wait_for_input() {
    while (true) {
        if (key_poll() != KEY_NONE) {
            return;
        }
        if (mouse_release(nullptr, nullptr) > 0) {
            return;
        }
        idle_yield();
    }
}
