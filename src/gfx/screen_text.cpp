// Positioned text: the BIOS cursor of page 0 (INT 10h AH=02h), then DOS
// standard output, which draws each character at the cursor in graphics
// modes and moves the cursor one cell right.
#include "gfx/screen_text.h"

#include <cstring>

#include "input/mouse.h"
#include "platform/pc.h"

void print_at(int16_t row, int16_t column, const char* text) {
    pc_regs regs = {pc_word(0x02, 0), 0, 0, 0};
    regs.bx = 0; // BH: display page 0
    regs.dx = pc_word(static_cast<uint8_t>(row), static_cast<uint8_t>(column));
    pc_int10(&regs);
    pc_stdout(text, strlen(text));
}

void print_box(int16_t row, int16_t column, const char* const* lines, int16_t count) {
    mouse_hide();
    for (int16_t i = 0; i < count; ++i) {
        print_at(static_cast<int16_t>(row + i), column, lines[i]);
    }
    mouse_show();
}

void print_message_box(const char* message) {
    const char* blank = "              ";
    const char* lines[] = {blank, message, blank};
    print_box(10, 16, lines, 3);
}
