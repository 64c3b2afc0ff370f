// The PC keyboard's scan codes (set 1, as an XT/AT keyboard sends them and
// the BIOS keeps them in its type-ahead buffer), for the front ends that
// turn host keys or script words into PC keys. Written once, here.
#pragma once

#include <cstdint>

enum machine_scan_code : uint8_t {
    SCAN_ESC = 0x01,
    SCAN_BACKSPACE = 0x0E,
    SCAN_TAB = 0x0F,
    SCAN_ENTER = 0x1C,
    SCAN_SPACE = 0x39,
    SCAN_F1 = 0x3B, // F1..F10 follow one another
    SCAN_F11 = 0x85,
    SCAN_F12 = 0x86,
    // The cursor block, which is the keypad without Num Lock.
    SCAN_HOME = 0x47,
    SCAN_UP = 0x48,
    SCAN_PGUP = 0x49,
    SCAN_KEYPAD_MINUS = 0x4A,
    SCAN_LEFT = 0x4B,
    SCAN_KEYPAD_5 = 0x4C,
    SCAN_RIGHT = 0x4D,
    SCAN_KEYPAD_PLUS = 0x4E,
    SCAN_END = 0x4F,
    SCAN_DOWN = 0x50,
    SCAN_PGDN = 0x51,
    SCAN_INS = 0x52,
    SCAN_DEL = 0x53,
    SCAN_KEYPAD_MULTIPLY = 0x37,
};

// The scan code of the typing key that gives character c on a US keyboard,
// plain or shifted ('a' and 'A' alike, '1' and '!'); 0 for any other
// character (space included: it is SCAN_SPACE).
uint8_t machine_scan_code_of(char c);

// A key by its name, as the BIOS puts it into the buffer: SPACE ESC ENTER
// BACKSPACE TAB F1..F12 UP DOWN LEFT RIGHT HOME END PGUP PGDN INS DEL.
// Extended keys have character 0. Answers false for an unknown name.
bool machine_named_key(const char* name, uint8_t* character, uint8_t* scan_code);
