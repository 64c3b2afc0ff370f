// The keyboard, through DOS console input.
//
// Key codes: an ordinary key is its character (1..255); an extended key
// (function and cursor keys), which DOS hands over as a 0 and then its scan
// code, is 0x100 | scan code (256..511), so F1 can never be taken for ';'.
#pragma once

#include <cstdint>

constexpr int16_t KEY_NONE = -1; // key_poll: nothing was waiting
constexpr int16_t KEY_ESC = 27;
constexpr int16_t KEY_F1 = 0x13B;
constexpr int16_t KEY_F5 = 0x13F;
constexpr int16_t KEY_F7 = 0x141;

// Waits until a key is typed and returns its code (never KEY_NONE).
int16_t key_read();

// The code of a waiting key (an extended key taken
// whole), or KEY_NONE at once when none waits.
int16_t key_poll();

// Drops the keys typed so far.
void key_flush();
