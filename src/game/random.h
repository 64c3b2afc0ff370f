// The random numbers of the run: one linear congruential generator with a
// 32-bit state. This is the only mutable global state of the game.
#pragma once

#include <cstdint>

// The state becomes seed (upper half zero).
void random_seed(uint16_t seed);

// Puzzle loads, two per load (record, then direction): advances the state
// to state * 22695477 + 1 (mod 2^32) and answers bits 16..30 of it, 0..32767.
int16_t random_next();
