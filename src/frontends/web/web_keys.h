// Browser key presses as a PC keyboard and its BIOS would deliver them.
//
// The DOM names a key by its place on the keyboard (KeyboardEvent.code),
// which emscripten_compute_dom_pk_code turns into the PC's set-1 scan code,
// with E0h in the high byte for the keys the enhanced keyboard added. The
// character comes from KeyboardEvent.key, so it follows the player's layout.
// The page takes only the keys the game needs; the rest (F11, F12, other
// function keys, anything with Ctrl, Alt or Meta, TAB) stay the browser's.
#pragma once

#include <cstdint>

// One key as the BIOS holds it.
struct web_pc_key {
    uint8_t character; // 0 for an extended key
    uint8_t scan_code;
};

// A keydown given as its DOM code turned into a scan code, its
// KeyboardEvent.key, and whether Shift or any of Ctrl, Alt, Meta is held:
// true when the key goes to the game (*key is then set, and the page
// prevents the browser's own action for it); false when the key is the
// browser's and the game never sees it.
bool web_key_from_dom(uint32_t dom_pk_code, const char* dom_key, bool shift, bool browser_modifier,
                      web_pc_key* key);
