// Host key presses turned into the character and scan code pairs that the
// PC BIOS keeps in its type-ahead buffer. Function and cursor keys use the
// codes the BIOS reports to DOS: the gray cursor block reads as the keypad's
// keys (0, scan), and F11/F12 as the enhanced keyboard's 85h/86h.
#include "window_keys.h"

namespace {

// Scan codes of the typing keys, by their position.
uint8_t typing_scan_code(SDL_Scancode scancode) {
    // Letters A..Z in SDL's order, as the PC keyboard numbers them row by row.
    static const uint8_t letters[26] = {
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
    };
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return letters[scancode - SDL_SCANCODE_A];
    }
    // 1..9 then 0: the top row from 02h.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        return static_cast<uint8_t>(0x02 + (scancode - SDL_SCANCODE_1));
    }
    switch (scancode) {
    case SDL_SCANCODE_SPACE:
        return 0x39;
    case SDL_SCANCODE_MINUS:
        return 0x0C;
    case SDL_SCANCODE_EQUALS:
        return 0x0D;
    case SDL_SCANCODE_LEFTBRACKET:
        return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET:
        return 0x1B;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
        return 0x2B;
    case SDL_SCANCODE_SEMICOLON:
        return 0x27;
    case SDL_SCANCODE_APOSTROPHE:
        return 0x28;
    case SDL_SCANCODE_GRAVE:
        return 0x29;
    case SDL_SCANCODE_COMMA:
        return 0x33;
    case SDL_SCANCODE_PERIOD:
        return 0x34;
    case SDL_SCANCODE_SLASH:
        return 0x35;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return 0x56;
    case SDL_SCANCODE_KP_DIVIDE:
        return 0x35;
    case SDL_SCANCODE_KP_MULTIPLY:
        return 0x37;
    case SDL_SCANCODE_KP_MINUS:
        return 0x4A;
    case SDL_SCANCODE_KP_PLUS:
        return 0x4E;
    default:
        return 0;
    }
}

// The numeric keypad: 7 8 9 / 4 5 6 / 1 2 3 / 0 . share their scan codes
// with the cursor block, which is what they are without Num Lock.
uint8_t keypad_scan_code(SDL_Scancode scancode) {
    switch (scancode) {
    case SDL_SCANCODE_KP_7:
        return 0x47;
    case SDL_SCANCODE_KP_8:
        return 0x48;
    case SDL_SCANCODE_KP_9:
        return 0x49;
    case SDL_SCANCODE_KP_4:
        return 0x4B;
    case SDL_SCANCODE_KP_5:
        return 0x4C;
    case SDL_SCANCODE_KP_6:
        return 0x4D;
    case SDL_SCANCODE_KP_1:
        return 0x4F;
    case SDL_SCANCODE_KP_2:
        return 0x50;
    case SDL_SCANCODE_KP_3:
        return 0x51;
    case SDL_SCANCODE_KP_0:
        return 0x52;
    case SDL_SCANCODE_KP_PERIOD:
        return 0x53;
    default:
        return 0;
    }
}

// The gray cursor block, read by DOS as the keypad's extended keys.
uint8_t cursor_scan_code(SDL_Scancode scancode) {
    switch (scancode) {
    case SDL_SCANCODE_UP:
        return 0x48;
    case SDL_SCANCODE_DOWN:
        return 0x50;
    case SDL_SCANCODE_LEFT:
        return 0x4B;
    case SDL_SCANCODE_RIGHT:
        return 0x4D;
    case SDL_SCANCODE_HOME:
        return 0x47;
    case SDL_SCANCODE_END:
        return 0x4F;
    case SDL_SCANCODE_PAGEUP:
        return 0x49;
    case SDL_SCANCODE_PAGEDOWN:
        return 0x51;
    case SDL_SCANCODE_INSERT:
        return 0x52;
    case SDL_SCANCODE_DELETE:
        return 0x53;
    default:
        return 0;
    }
}

// F1..F12 with Shift, Ctrl or Alt held: the BIOS gives each combination a
// code of its own (F1 3Bh, Shift+F1 54h, Ctrl+F1 5Eh, Alt+F1 68h; F11 85h,
// Shift+F11 87h, Ctrl+F11 89h, Alt+F11 8Bh).
uint8_t function_scan_code(SDL_Scancode scancode, uint16_t modifiers) {
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        int n = scancode - SDL_SCANCODE_F1;
        int base = (modifiers & KMOD_ALT)     ? 0x68
                   : (modifiers & KMOD_CTRL)  ? 0x5E
                   : (modifiers & KMOD_SHIFT) ? 0x54
                                              : 0x3B;
        return static_cast<uint8_t>(base + n);
    }
    if (scancode == SDL_SCANCODE_F11 || scancode == SDL_SCANCODE_F12) {
        int n = scancode - SDL_SCANCODE_F11;
        int base = (modifiers & KMOD_ALT)     ? 0x8B
                   : (modifiers & KMOD_CTRL)  ? 0x89
                   : (modifiers & KMOD_SHIFT) ? 0x87
                                              : 0x85;
        return static_cast<uint8_t>(base + n);
    }
    return 0;
}

window_key_kind push(window_pc_key* key, uint8_t character, uint8_t scan_code) {
    key->character = character;
    key->scan_code = scan_code;
    return WINDOW_KEY_PUSH;
}

} // namespace

window_key_kind window_key_from_press(SDL_Scancode scancode, uint16_t modifiers,
                                      window_pc_key* key) {
    bool shift = (modifiers & KMOD_SHIFT) != 0;
    bool ctrl = (modifiers & KMOD_CTRL) != 0;
    bool alt = (modifiers & KMOD_ALT) != 0;
    switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return push(key, ctrl ? 10 : 13, 0x1C);
    case SDL_SCANCODE_ESCAPE:
        return push(key, 27, 0x01);
    case SDL_SCANCODE_BACKSPACE:
        return push(key, ctrl ? 127 : 8, 0x0E);
    case SDL_SCANCODE_TAB:
        // Shift+TAB is the back-tab, an extended key.
        return push(key, shift ? 0 : 9, 0x0F);
    default:
        break;
    }
    if (uint8_t scan = function_scan_code(scancode, modifiers)) {
        return push(key, 0, scan);
    }
    if (uint8_t scan = cursor_scan_code(scancode)) {
        return push(key, 0, scan);
    }
    if (uint8_t scan = keypad_scan_code(scancode)) {
        // Num Lock on: the keypad types its digit. Off: it is the cursor
        // block, except the middle key, which then gives nothing.
        if (modifiers & KMOD_NUM) {
            key->character = 0;
            key->scan_code = scan;
            return WINDOW_KEY_TEXT;
        }
        if (scan == 0x4C) {
            return WINDOW_KEY_NONE;
        }
        return push(key, 0, scan);
    }
    uint8_t scan = typing_scan_code(scancode);
    if (scan == 0) {
        return WINDOW_KEY_NONE;
    }
    bool letter = scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z;
    bool digit = scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0;
    if (alt && letter) {
        return push(key, 0, scan);
    }
    if (alt && digit) {
        // Alt+1..Alt+0 have codes of their own from 78h.
        return push(key, 0, static_cast<uint8_t>(0x78 + (scancode - SDL_SCANCODE_1)));
    }
    if (ctrl && letter) {
        // Ctrl+A..Ctrl+Z are the control characters 1..26.
        return push(key, static_cast<uint8_t>(1 + (scancode - SDL_SCANCODE_A)), scan);
    }
    key->character = 0;
    key->scan_code = scan;
    return WINDOW_KEY_TEXT;
}
