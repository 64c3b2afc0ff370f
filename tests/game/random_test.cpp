// The random numbers: the sequence of draws after a seed.
#include "game/random.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

// Seed 0 draws 0 first and seed 1 draws the rest of the same run, since state 0 steps to state 1,
// whose bits 16 to 30 are 0. Seed 65535 covers the top of the 16-bit seed range.
TEST(RandomTest, KnownDrawsAfterSeeds) {
    struct {
        uint16_t seed;
        int16_t draws[5];
    } cases[] = {
        {0, {0, 346, 130, 10982, 1090}},
        {1, {346, 130, 10982, 1090, 11656}},
        {20863, {16011, 23010, 8650, 12118, 5149}},
        {65535, {19674, 22826, 13739, 4027, 10529}},
    };
    for (const auto& c : cases) {
        random_seed(c.seed);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(random_next(), c.draws[k]) << "seed " << c.seed << " draw " << k;
        }
    }
}

// The same seed must give the same two draws again.
TEST(RandomTest, ReseedingRestartsTheSequence) {
    random_seed(777);
    int16_t first = random_next();
    int16_t second = random_next();
    random_seed(777);
    EXPECT_EQ(random_next(), first);
    EXPECT_EQ(random_next(), second);
}

} // namespace
