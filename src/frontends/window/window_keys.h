// Host keys as a PC keyboard and its BIOS would deliver them.
//
// The BIOS keeps each key in the type-ahead buffer as a character and a
// scan code (set 1, the codes an XT/AT keyboard sends); keys without a
// character (function keys, cursor keys) carry character 0. SDL names keys
// by their position on a USB keyboard, which is also how the PC numbered
// them, so the scan code comes from the position while the character comes
// from the host's layout (its text input).
#pragma once

#include <SDL_keyboard.h>
#include <cstdint>

// One key as the BIOS holds it.
struct window_pc_key {
    uint8_t character; // 0 for an extended key
    uint8_t scan_code;
};

// What a key press becomes.
enum window_key_kind : uint8_t {
    WINDOW_KEY_NONE = 0, // the PC keyboard gives nothing (a modifier alone, Print Screen)
    WINDOW_KEY_PUSH = 1, // the whole key is known now
    WINDOW_KEY_TEXT = 2, // the character comes with the text input that follows
};

// Called by the event loop for every key press (repeats included). Keys that
// produce no text on the host (ENTER, ESC, BACKSPACE, TAB, F1..F12, the
// cursor block, keypad keys without Num Lock, Ctrl or Alt with a letter or
// digit) answer WINDOW_KEY_PUSH with the whole key; keys that type a
// character answer WINDOW_KEY_TEXT with their scan code and character 0.
window_key_kind window_key_from_press(SDL_Scancode scancode, uint16_t modifiers,
                                      window_pc_key* key);

// Whether a key press is the host's fullscreen toggle (F11, or Alt+Enter
// with either Enter key), which the window keeps for itself.
bool window_key_toggles_fullscreen(SDL_Scancode scancode, uint16_t modifiers);
