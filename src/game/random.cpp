// The random number generator: 32-bit state, 15-bit draws.
#include "game/random.h"

namespace {

uint32_t random_state = 0;

} // namespace

void random_seed(uint16_t seed) {
    random_state = seed;
}

int16_t random_next() {
    random_state = random_state * 22695477u + 1u;
    return static_cast<int16_t>((random_state >> 16) & 0x7FFF);
}
