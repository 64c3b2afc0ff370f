// Host key presses turned into the character and scan code pairs that the
// PC BIOS keeps in its type-ahead buffer. Function and cursor keys use the
// codes the BIOS reports to DOS: the gray cursor block reads as the keypad's
// keys (0, scan), and F11/F12 as the enhanced keyboard's 85h/86h.
#include "window_keys.h"

#include "platform/machine/machine_keys.h"

namespace {

// The US character of each typing key that is not a letter or a digit, by
// its position; the PC's scan code follows from the character.
char punctuation_of(SDL_Scancode scancode) {
    switch (scancode) {
    case SDL_SCANCODE_MINUS:
        return '-';
    case SDL_SCANCODE_EQUALS:
        return '=';
    case SDL_SCANCODE_LEFTBRACKET:
        return '[';
    case SDL_SCANCODE_RIGHTBRACKET:
        return ']';
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
        return '\\';
    case SDL_SCANCODE_SEMICOLON:
        return ';';
    case SDL_SCANCODE_APOSTROPHE:
        return '\'';
    case SDL_SCANCODE_GRAVE:
        return '`';
    case SDL_SCANCODE_COMMA:
        return ',';
    case SDL_SCANCODE_PERIOD:
        return '.';
    case SDL_SCANCODE_SLASH:
    case SDL_SCANCODE_KP_DIVIDE:
        return '/';
    default:
        return '\0';
    }
}

// Scan codes of the typing keys, by their position.
uint8_t typing_scan_code(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return machine_scan_code_of(static_cast<char>('a' + (scancode - SDL_SCANCODE_A)));
    }
    // SDL numbers the top row 1..9 then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        return machine_scan_code_of("1234567890"[scancode - SDL_SCANCODE_1]);
    }
    switch (scancode) {
    case SDL_SCANCODE_SPACE:
        return SCAN_SPACE;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return 0x56; // the extra key of the 102-key layout
    case SDL_SCANCODE_KP_MULTIPLY:
        return SCAN_KEYPAD_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS:
        return SCAN_KEYPAD_MINUS;
    case SDL_SCANCODE_KP_PLUS:
        return SCAN_KEYPAD_PLUS;
    default:
        return machine_scan_code_of(punctuation_of(scancode));
    }
}

// The numeric keypad: 7 8 9 / 4 5 6 / 1 2 3 / 0 . share their scan codes
// with the cursor block, which is what they are without Num Lock.
uint8_t keypad_scan_code(SDL_Scancode scancode) {
    switch (scancode) {
    case SDL_SCANCODE_KP_7:
        return SCAN_HOME;
    case SDL_SCANCODE_KP_8:
        return SCAN_UP;
    case SDL_SCANCODE_KP_9:
        return SCAN_PGUP;
    case SDL_SCANCODE_KP_4:
        return SCAN_LEFT;
    case SDL_SCANCODE_KP_5:
        return SCAN_KEYPAD_5;
    case SDL_SCANCODE_KP_6:
        return SCAN_RIGHT;
    case SDL_SCANCODE_KP_1:
        return SCAN_END;
    case SDL_SCANCODE_KP_2:
        return SCAN_DOWN;
    case SDL_SCANCODE_KP_3:
        return SCAN_PGDN;
    case SDL_SCANCODE_KP_0:
        return SCAN_INS;
    case SDL_SCANCODE_KP_PERIOD:
        return SCAN_DEL;
    default:
        return 0;
    }
}

// The gray cursor block, read by DOS as the keypad's extended keys.
uint8_t cursor_scan_code(SDL_Scancode scancode) {
    switch (scancode) {
    case SDL_SCANCODE_UP:
        return SCAN_UP;
    case SDL_SCANCODE_DOWN:
        return SCAN_DOWN;
    case SDL_SCANCODE_LEFT:
        return SCAN_LEFT;
    case SDL_SCANCODE_RIGHT:
        return SCAN_RIGHT;
    case SDL_SCANCODE_HOME:
        return SCAN_HOME;
    case SDL_SCANCODE_END:
        return SCAN_END;
    case SDL_SCANCODE_PAGEUP:
        return SCAN_PGUP;
    case SDL_SCANCODE_PAGEDOWN:
        return SCAN_PGDN;
    case SDL_SCANCODE_INSERT:
        return SCAN_INS;
    case SDL_SCANCODE_DELETE:
        return SCAN_DEL;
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
                                              : SCAN_F1;
        return static_cast<uint8_t>(base + n);
    }
    if (scancode == SDL_SCANCODE_F11 || scancode == SDL_SCANCODE_F12) {
        int n = scancode - SDL_SCANCODE_F11;
        int base = (modifiers & KMOD_ALT)     ? 0x8B
                   : (modifiers & KMOD_CTRL)  ? 0x89
                   : (modifiers & KMOD_SHIFT) ? 0x87
                                              : SCAN_F11;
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
        return push(key, ctrl ? 10 : 13, SCAN_ENTER);
    case SDL_SCANCODE_ESCAPE:
        return push(key, 27, SCAN_ESC);
    case SDL_SCANCODE_BACKSPACE:
        return push(key, ctrl ? 127 : 8, SCAN_BACKSPACE);
    case SDL_SCANCODE_TAB:
        // Shift+TAB is the back-tab, an extended key.
        return push(key, shift ? 0 : 9, SCAN_TAB);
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
        if (scan == SCAN_KEYPAD_5) {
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

bool window_key_toggles_fullscreen(SDL_Scancode scancode, uint16_t modifiers) {
    if (scancode == SDL_SCANCODE_F11) {
        return true;
    }
    bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    return enter && (modifiers & KMOD_ALT) != 0 && (modifiers & KMOD_CTRL) == 0;
}
