// The generator: its random numbers, determinism for a seed, and what it
// promises of each puzzle (proper, symmetric, minimal, of the asked level).
#include "files.h"
#include "generator.h"
#include "lev_support.h"
#include "prng.h"
#include "solver.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using lev::grid;
using namespace lev_test;

TEST(LevPrng, SplitMix64ReferenceValues) {
    // The published first outputs of splitmix64 from seed 0.
    lev::prng rng(0);
    EXPECT_EQ(rng.next(), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(rng.next(), 0x6E789E6AA1B965F4ull);
    EXPECT_EQ(rng.next(), 0x06C45D188009454Full);
}

// Each of 700 draws must lie in [0, 7). At about 100 expected per value, each must appear more
// than 50 times, and below(1) can only give 0.
TEST(LevPrng, BelowStaysInRangeAndReachesEveryValue) {
    lev::prng rng(3);
    int seen[7] = {};
    for (int i = 0; i < 700; ++i) {
        const std::uint32_t v = rng.below(7);
        ASSERT_LT(v, 7u);
        ++seen[v];
    }
    for (int n : seen) {
        EXPECT_GT(n, 50);
    }
    EXPECT_EQ(rng.below(1), 0u);
}

// Sorting the shuffled items must give 0 to 40 again, so each value is kept exactly once. The
// result must also differ from the starting order.
TEST(LevPrng, ShuffleIsAPermutationAndMoves) {
    lev::prng rng(4);
    int items[41];
    for (int i = 0; i < 41; ++i) {
        items[i] = i;
    }
    rng.shuffle(items, 41);
    std::vector<int> sorted(items, items + 41);
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 41; ++i) {
        EXPECT_EQ(sorted[i], i);
    }
    EXPECT_FALSE(std::is_sorted(items, items + 41));
}

// Two grids drawn in turn from one generator must both be valid solutions and must differ.
TEST(LevGenerator, FullGridsAreValidAndVary) {
    lev::prng rng(8);
    const grid a = lev::random_full_grid(&rng);
    const grid b = lev::random_full_grid(&rng);
    EXPECT_TRUE(valid_solution(a));
    EXPECT_TRUE(valid_solution(b));
    EXPECT_NE(a, b);
}

// Each run starts a fresh generator and makes three puzzles with no level asked. Seed 42 must
// repeat exactly, and seed 43 must share none of its puzzles.
TEST(LevGenerator, SameSeedSamePuzzlesOtherSeedOthers) {
    auto run = [](std::uint64_t seed) {
        lev::prng rng(seed);
        std::vector<grid> out;
        for (int i = 0; i < 3; ++i) {
            out.push_back(lev::generate_puzzle(&rng, nullptr, nullptr));
        }
        return out;
    };
    const auto first = run(42);
    EXPECT_EQ(run(42), first);
    const auto other = run(43);
    for (const grid& g : other) {
        EXPECT_EQ(std::count(first.begin(), first.end(), g), 0);
    }
}

TEST(LevGenerator, PuzzlesAreProperSymmetricAndMinimal) {
    lev::prng rng(11);
    for (int i = 0; i < 6; ++i) {
        const grid g = lev::generate_puzzle(&rng, nullptr, nullptr);
        grid solution{};
        // Counting up to a limit of 2 and getting 1 proves the puzzle has exactly one solution,
        // which is stored in solution.
        EXPECT_EQ(lev::count_solutions(g, 2, &solution), 1);
        EXPECT_TRUE(valid_solution(solution));
        EXPECT_TRUE(lev::is_symmetric(g));
        EXPECT_TRUE(lev::is_minimal_symmetric(g)) << lev::format_line(g);
        // A minimal puzzle with one more symmetric pair of givens is not.
        for (int p = 0; p <= 40; ++p) {
            if (g[p] == 0) {
                grid more = g;
                more[p] = solution[p];
                more[80 - p] = solution[80 - p];
                EXPECT_FALSE(lev::is_minimal_symmetric(more));
                break;
            }
        }
    }
}

// Levels 0 to 3 are asked for in turn. Both the rating returned by the generator and a fresh rate
// of the grid must match, and tries counts at least one attempt.
TEST(LevGenerator, AskedLevelIsKept) {
    lev::prng rng(12);
    for (int l = 0; l < 4; ++l) {
        const lev::level want = static_cast<lev::level>(l);
        lev::rating r{};
        long tries = 0;
        const grid g = lev::generate_puzzle(&rng, &want, &r, &tries);
        EXPECT_EQ(r.lvl, want);
        EXPECT_EQ(lev::rate(g).lvl, want);
        EXPECT_GE(tries, 1);
    }
}

// The partner of cell p is 80 - p, so cells 3 and 77 pair up. Only emptiness must match; the two
// digits may differ.
TEST(LevGenerator, SymmetryCheckSeesAMissingPartner) {
    grid g{};
    g[3] = 1;
    g[77] = 2;
    EXPECT_TRUE(lev::is_symmetric(g));
    g[77] = 0;
    EXPECT_FALSE(lev::is_symmetric(g));
    g[3] = 0;
    g[40] = 5; // the centre is its own partner
    EXPECT_TRUE(lev::is_symmetric(g));
}

// The committed default puzzles come from documented commands; the same
// seeds must still give the same first puzzles.
TEST(LevGenerator, ReproducesTheCommittedPuzzles) {
    // The first three puzzles of each committed file, read from NINEGRID_SOURCE_DIR, must equal
    // those generated with the listed seed and level. Comparing format_line text makes a mismatch
    // readable.
    struct {
        const char* file;
        const char* level;
        std::uint64_t seed;
    } files[] = {
        {"ninegrid.txt", "easy", 1}, {"easy.txt", "easy", 11},     {"medium.txt", "medium", 12},
        {"hard.txt", "hard", 13},    {"expert.txt", "expert", 14},
    };
    for (const auto& f : files) {
        std::vector<grid> committed;
        std::string error;
        ASSERT_TRUE(lev::read_puzzles(std::string(NINEGRID_SOURCE_DIR) + "/data/puzzles/" + f.file,
                                      &committed, &error))
            << error;
        lev::level want;
        // The level name from the table must parse, or the comparison would run with an unset
        // level.
        ASSERT_TRUE(lev::parse_level(f.level, &want));
        lev::prng rng(f.seed);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(lev::format_line(lev::generate_puzzle(&rng, &want, nullptr)),
                      lev::format_line(committed.at(i)))
                << f.file << " puzzle " << i + 1;
        }
    }
}

} // namespace
