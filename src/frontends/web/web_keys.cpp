// The keys of the web page: characters from the layout, scan codes from
// the key's place, named keys and the cursor block by their codes.
#include "web_keys.h"

#include "platform/machine/machine_keys.h"

#include <cstring>

namespace {

constexpr uint32_t EXTENDED = 0xE000; // the enhanced keyboard's prefix byte

// The function keys the game has commands on: F1 help, F5 save, F7 load.
bool game_function_key(uint32_t code) {
    return code == SCAN_F1 || code == SCAN_F1 + 4 || code == SCAN_F1 + 6;
}

// F1..F10, then F11 and F12 as the keyboard sends them (57h, 58h; the BIOS
// reports them otherwise), then F13..F24.
bool function_key(uint32_t code) {
    return (code >= SCAN_F1 && code <= SCAN_F1 + 9) || code == 0x57 || code == 0x58 ||
           (code >= 0x64 && code <= 0x6E);
}

// The cursor block (gray or on the keypad without Num Lock): DOS reads both
// as the keypad's extended keys, character 0.
bool cursor_key(uint32_t code) {
    uint32_t base = code & ~EXTENDED;
    return base >= SCAN_HOME && base <= SCAN_DEL && base != SCAN_KEYPAD_MINUS &&
           base != SCAN_KEYPAD_PLUS && base != SCAN_KEYPAD_5;
}

// Characters of keys that type none in the DOM's naming.
int named_character(const char* key) {
    if (std::strcmp(key, "Enter") == 0) {
        return 13;
    }
    if (std::strcmp(key, "Escape") == 0) {
        return 27;
    }
    if (std::strcmp(key, "Backspace") == 0) {
        return 8;
    }
    return -1;
}

} // namespace

bool web_key_from_dom(uint32_t dom_pk_code, const char* dom_key, bool shift, bool browser_modifier,
                      web_pc_key* key) {
    uint32_t code = dom_pk_code;
    if (browser_modifier || code == 0 || code == SCAN_TAB) {
        return false; // shortcuts, unknown keys and TAB
    }
    if (function_key(code)) {
        if (shift || !game_function_key(code)) {
            return false;
        }
        key->character = 0;
        key->scan_code = static_cast<uint8_t>(code);
        return true;
    }
    auto scan = static_cast<uint8_t>(code & 0xFF);
    size_t length = std::strlen(dom_key);
    if (length == 1 && dom_key[0] >= 32 && dom_key[0] < 127) {
        key->character = static_cast<uint8_t>(dom_key[0]);
        key->scan_code = scan;
        return true;
    }
    int named = named_character(dom_key);
    if (named >= 0) {
        key->character = static_cast<uint8_t>(named);
        key->scan_code = scan;
        return true;
    }
    if (cursor_key(code)) {
        key->character = 0;
        key->scan_code = scan;
        return true;
    }
    return false; // dead keys, characters beyond ASCII, modifiers alone
}
