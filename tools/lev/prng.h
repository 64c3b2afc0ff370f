// The tool's own random numbers: splitmix64, so a seed gives the same
// puzzles on every machine and with every standard library.
#pragma once

#include <cstdint>

namespace lev {

class prng {
  public:
    explicit prng(std::uint64_t seed) : state_(seed) {}

    // The next 64 random bits.
    std::uint64_t next();

    // A value from 0 to n - 1 without bias (n > 0), by rejection.
    std::uint32_t below(std::uint32_t n);

    // Fisher-Yates over items[0 .. n-1].
    template <typename T> void shuffle(T* items, int n) {
        for (int i = n - 1; i > 0; --i) {
            const int j = static_cast<int>(below(static_cast<std::uint32_t>(i + 1)));
            T t = items[i];
            items[i] = items[j];
            items[j] = t;
        }
    }

  private:
    std::uint64_t state_;
};

} // namespace lev
