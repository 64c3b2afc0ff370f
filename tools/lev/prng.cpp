// splitmix64 (Steele, Lea and Flood): one add and a mixing function per
// draw; good enough for shuffles and fully portable.
#include "prng.h"

namespace lev {

std::uint64_t prng::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t prng::below(std::uint32_t n) {
    // Values below 2^64 mod n would make the low residues more likely.
    const std::uint64_t limit = (0 - static_cast<std::uint64_t>(n)) % n;
    std::uint64_t x;
    do {
        x = next();
    } while (x < limit);
    return static_cast<std::uint32_t>(x % n);
}

} // namespace lev
