// The keyboard: INT 21h console input without echo (08h), input status (0Bh)
// and flush (0Ch). The type-ahead buffer lives in the BIOS; nothing is kept
// here.
#include "input/keyboard.h"

#include "platform/pc.h"

namespace {

uint8_t dos_console(uint8_t function, uint8_t al) {
    pc_regs regs = {pc_word(function, al), 0, 0, 0};
    pc_int21(&regs);
    return pc_low(regs.ax);
}

} // namespace

int16_t key_read() {
    uint8_t character = dos_console(0x08, 0);
    if (character != 0) {
        return character;
    }
    // DOS announces an extended key with a 0; its scan code comes next.
    return static_cast<int16_t>(0x100 | dos_console(0x08, 0));
}

int16_t key_poll() {
    if (dos_console(0x0B, 0) != 0xFF) {
        return KEY_NONE;
    }
    return key_read();
}

void key_flush() {
    // AL = 00h names no input function, so nothing is read after the flush.
    dos_console(0x0C, 0x00);
}
