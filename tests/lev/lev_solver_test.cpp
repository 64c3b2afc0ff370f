// The fast solver: puzzles with none, one and several solutions, broken
// givens, and agreement with a plain backtracking count.
#include "generator.h"
#include "lev_support.h"
#include "prng.h"
#include "solver.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using lev::grid;
using namespace lev_test;

// Cell by cell in row order, each digit the peers allow: slow but
// obviously right.
int reference_count(grid* g, int p, int limit) {
    if (p == 81) {
        return 1;
    }
    if ((*g)[p] != 0) {
        return reference_count(g, p + 1, limit);
    }
    int n = 0;
    for (int d = 1; d <= 9 && n < limit; ++d) {
        bool free = true;
        for (int q : lev::units().peers[p]) {
            free &= (*g)[q] != d;
        }
        if (free) {
            (*g)[p] = static_cast<std::uint8_t>(d);
            n += reference_count(g, p + 1, limit - n);
            (*g)[p] = 0;
        }
    }
    return n;
}

using count_fn = int (*)(const grid&, int, grid*);

// The solver's builds this processor can run: the portable one always, the
// AVX-512 one where the processor has it.
std::vector<count_fn> solver_builds() {
    std::vector<count_fn> builds = {lev::count_solutions_portable};
    if (lev::solver_has_avx512()) {
        builds.push_back(lev::count_solutions_avx512);
    }
    return builds;
}

// Every given of the puzzle g stands unchanged in its solution s.
void expect_keeps_givens(const grid& g, const grid& s) {
    for (int p = 0; p < 81; ++p) {
        if (g[p] != 0) {
            EXPECT_EQ(s[p], g[p]) << p;
        }
    }
}

TEST(LevSolver, FullGridHasItselfAsOnlySolution) {
    const grid g = pattern_grid();
    ASSERT_TRUE(valid_solution(g));
    grid s{};
    EXPECT_EQ(lev::count_solutions(g, 2, &s), 1);
    EXPECT_EQ(s, g);
}

TEST(LevSolver, ProperPuzzleGivesAValidSolutionKeepingTheGivens) {
    const grid g = from_text(
        "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79");
    grid s{};
    ASSERT_EQ(lev::count_solutions(g, 2, &s), 1);
    EXPECT_TRUE(valid_solution(s));
    expect_keeps_givens(g, s);
}

TEST(LevSolver, HardPuzzleNeedingSearchIsUnique) {
    // A well-known puzzle built to defeat human techniques.
    const grid g = from_text(
        "8..........36......7..9.2...5...7.......457.....1...3...1....68..85...1..9....4..");
    grid s{};
    ASSERT_EQ(lev::count_solutions(g, 2, &s), 1);
    EXPECT_TRUE(valid_solution(s));
    expect_keeps_givens(g, s);
    EXPECT_EQ(lev::count_solutions(s, 2), 1);
}

TEST(LevSolver, BrokenGivensHaveNoSolution) {
    grid g{};
    g[0] = 5;
    g[8] = 5; // two 5s in the top row
    EXPECT_EQ(lev::count_solutions(g, 2), 0);
    grid h = pattern_grid();
    h[40] = h[41]; // a full grid with one digit repeated
    EXPECT_EQ(lev::count_solutions(h, 2), 0);
}

TEST(LevSolver, UnsolvableWithoutBrokenRule) {
    // The top row holds 1 to 8, so its last cell must be 9, but column 9
    // already has a 9 lower down.
    grid g{};
    for (int c = 0; c < 8; ++c) {
        g[c] = static_cast<std::uint8_t>(c + 1);
    }
    g[5 * 9 + 8] = 9;
    ASSERT_EQ(lev::broken_rule(g), "");
    EXPECT_EQ(lev::count_solutions(g, 2), 0);
}

TEST(LevSolver, UnsolvableWhenADigitHasNoPlace) {
    // Row 1 needs 1 and 2 in its last two cells; columns 8 and 9 both have
    // a 1 lower down, so the 1 has no place although every cell still has
    // a candidate.
    grid g{};
    const int row[7] = {3, 4, 5, 6, 7, 8, 9};
    for (int c = 0; c < 7; ++c) {
        g[c] = static_cast<std::uint8_t>(row[c]);
    }
    g[4 * 9 + 7] = 1;
    g[6 * 9 + 8] = 1;
    ASSERT_EQ(lev::broken_rule(g), "");
    EXPECT_EQ(lev::count_solutions(g, 2), 0);
}

TEST(LevSolver, SeveralSolutions) {
    EXPECT_EQ(lev::count_solutions(grid{}, 2), 2);
    EXPECT_EQ(lev::count_solutions(grid{}, 1), 1);
    EXPECT_EQ(lev::count_solutions(grid{}, 50), 50);

    // Emptying a rectangle whose corners hold a, b / b, a within two boxes
    // leaves exactly the two ways of filling it. Random grids nearly always
    // have one.
    lev::prng rng(5);
    bool found = false;
    for (int tries = 0; tries < 20 && !found; ++tries) {
        const grid full = lev::random_full_grid(&rng);
        ASSERT_TRUE(valid_solution(full));
        for (int r1 = 0; r1 < 9 && !found; ++r1) {
            for (int r2 = r1 + 1; r2 < 9 && !found; ++r2) {
                for (int c1 = 0; c1 < 9 && !found; ++c1) {
                    for (int c2 = c1 + 1; c2 < 9 && !found; ++c2) {
                        const int a = r1 * 9 + c1, b = r1 * 9 + c2, c = r2 * 9 + c1,
                                  d = r2 * 9 + c2;
                        const bool two_boxes = (r1 / 3 == r2 / 3) != (c1 / 3 == c2 / 3);
                        if (two_boxes && full[a] == full[d] && full[b] == full[c]) {
                            grid g = full;
                            g[a] = g[b] = g[c] = g[d] = 0;
                            EXPECT_EQ(lev::count_solutions(g, 3), 2);
                            found = true;
                        }
                    }
                }
            }
        }
    }
    EXPECT_TRUE(found);
}

// The solution found first, which `solve` prints and the callers keep,
// stays the same when the search gets faster: for proper puzzles it is the
// only one; for puzzles with several, the search order decides, and these
// were recorded before the solver changed.
TEST(LevSolver, FirstSolutionStaysTheSame) {
    struct case_ {
        const char* puzzle;
        int count;
        const char* first;
    };
    const case_ cases[] = {
        // A hard one from tdoku's generator: many branches, one solution.
        {".2.1.93..9...5.....78....2....6..4....2.......1.....53..34.8....5.7..1.........9.", 1,
         "425189376936257841178364529389675412542931687617842953793418265254796138861523794"},
        {"......6.9....42.58.1....2...6...5.2..4.......2...8.5....2.17.....96....71...9.8..", 2,
         "728351649936742158415869273861935724543276981297184536682417395359628417174593862"},
        {"............84..........76........1...............7....5.2........5.........8....", 2,
         "124376589567849123389125764875432916943618257612957438758264391436591872291783645"},
        {".8......64....5...7..8..5..5.......4.6..5.8.........5.67.......8................1", 2,
         "285793416436125798719846532527318964163459827948267153671934285852671349394582671"},
        // No solution, though no rule is broken.
        {"..3.6.8.....7.4.52....8...7.....3..53.98......24.....66521..7.8.18...5.........6.", 0,
         nullptr},
    };
    for (count_fn count : solver_builds()) {
        for (const case_& c : cases) {
            const grid g = from_text(c.puzzle);
            ASSERT_TRUE(lev::broken_rule(g).empty()) << c.puzzle;
            grid s{};
            EXPECT_EQ(count(g, 2, &s), c.count) << c.puzzle;
            if (c.first != nullptr) {
                EXPECT_EQ(lev::format_line(s), c.first) << c.puzzle;
            }
        }
    }
}

TEST(LevSolver, AgreesWithPlainBacktracking) {
    // Generated puzzles with a few extra givens taken away: a mix of
    // unique and several solutions.
    lev::prng rng(99);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 12; ++i) {
        grid g = lev::generate_puzzle(&rng, nullptr, nullptr);
        for (int k = 0; k < 2; ++k) {
            g[rng.below(81)] = 0;
        }
        // And a wrong digit now and then, for puzzles without solution.
        if (i % 3 == 0) {
            const int p = static_cast<int>(rng.below(81));
            if (g[p] == 0) {
                g[p] = static_cast<std::uint8_t>(rng.below(9) + 1);
            }
        }
        grid copy = g;
        const int expected = lev::broken_rule(g).empty() ? reference_count(&copy, 0, 2) : 0;
        EXPECT_EQ(lev::count_solutions(g, 2), expected) << lev::format_line(g);
        for (count_fn count : solver_builds()) {
            grid first{}, first_default{};
            EXPECT_EQ(count(g, 2, &first), expected) << lev::format_line(g);
            lev::count_solutions(g, 2, &first_default);
            EXPECT_EQ(first, first_default) << lev::format_line(g);
        }
        ++counts[expected];
    }
    // The mix really has more than one kind.
    EXPECT_GT(counts[1], 0);
    EXPECT_GT(counts[2], 0);
}

} // namespace
