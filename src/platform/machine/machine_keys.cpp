// The PC keyboard's layout: which scan code each US character and each
// named key has.
#include "platform/machine/machine_keys.h"

#include <cstring>

namespace {

struct named_key {
    const char* name;
    uint8_t character;
    uint8_t scan_code;
};

// Extended keys have character 0 and announce themselves by their scan code.
const named_key NAMED_KEYS[] = {
    {"SPACE", 0x20, SCAN_SPACE}, {"ESC", 0x1B, SCAN_ESC},
    {"ENTER", 0x0D, SCAN_ENTER}, {"BACKSPACE", 0x08, SCAN_BACKSPACE},
    {"TAB", 0x09, SCAN_TAB},     {"F1", 0, SCAN_F1},
    {"F2", 0, SCAN_F1 + 1},      {"F3", 0, SCAN_F1 + 2},
    {"F4", 0, SCAN_F1 + 3},      {"F5", 0, SCAN_F1 + 4},
    {"F6", 0, SCAN_F1 + 5},      {"F7", 0, SCAN_F1 + 6},
    {"F8", 0, SCAN_F1 + 7},      {"F9", 0, SCAN_F1 + 8},
    {"F10", 0, SCAN_F1 + 9},     {"F11", 0, SCAN_F11},
    {"F12", 0, SCAN_F12},        {"UP", 0, SCAN_UP},
    {"DOWN", 0, SCAN_DOWN},      {"LEFT", 0, SCAN_LEFT},
    {"RIGHT", 0, SCAN_RIGHT},    {"HOME", 0, SCAN_HOME},
    {"END", 0, SCAN_END},        {"PGUP", 0, SCAN_PGUP},
    {"PGDN", 0, SCAN_PGDN},      {"INS", 0, SCAN_INS},
    {"DEL", 0, SCAN_DEL},
};

// Each string lists the characters of one physical key row, unshifted then
// shifted, in scan code order from the first code.
struct key_row {
    uint8_t first_scan_code;
    const char* plain;
    const char* shifted;
};
const key_row KEY_ROWS[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

} // namespace

uint8_t machine_scan_code_of(char c) {
    if (c == '\0') {
        return 0;
    }
    for (const key_row& row : KEY_ROWS) {
        const char* at = std::strchr(row.plain, c);
        const char* base = row.plain;
        if (at == nullptr) {
            at = std::strchr(row.shifted, c);
            base = row.shifted;
        }
        if (at != nullptr) {
            return static_cast<uint8_t>(row.first_scan_code + (at - base));
        }
    }
    return 0;
}

bool machine_named_key(const char* name, uint8_t* character, uint8_t* scan_code) {
    for (const named_key& key : NAMED_KEYS) {
        if (std::strcmp(name, key.name) == 0) {
            *character = key.character;
            *scan_code = key.scan_code;
            return true;
        }
    }
    return false;
}
