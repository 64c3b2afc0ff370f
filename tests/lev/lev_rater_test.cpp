// The human-style rater. Each technique is shown on a hand-made pencil
// board where it applies and every simpler technique finds nothing; then
// whole puzzles of known difficulty are rated.
#include "generator.h"
#include "lev_support.h"
#include "rater.h"
#include "solver.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using lev::grid;
using lev::pencil;
using lev::technique;
using namespace lev_test;

// Nine low bits set, one per digit 1..9, so a cell holding ALL can still take any digit.
constexpr std::uint16_t ALL = 0x1FF;

// Maps digit d in 1..9 to bit d-1: bit(1) is 0x001 and bit(9) is 0x100.
std::uint16_t bit(int d) {
    return static_cast<std::uint16_t>(1u << (d - 1));
}
// ORs together the bit of each listed digit: digits({1, 2}) is 0x003, and a repeated digit adds
// nothing.
std::uint16_t digits(std::initializer_list<int> ds) {
    std::uint16_t m = 0;
    for (int d : ds) {
        m |= bit(d);
    }
    return m;
}
// Row-major cell index from zero-based row and column: at(4, 4) is 40.
int at(int row, int col) {
    return row * 9 + col;
}

// Nothing placed, every digit possible everywhere.
pencil open_board() {
    // All 81 cells are written below, so the board does not depend on what a default pencil holds.
    pencil b;
    for (int p = 0; p < 81; ++p) {
        b.value[p] = 0;
        b.cand[p] = ALL;
    }
    return b;
}

// Clears digit d from every cell of the row except the listed columns, so d stays possible only
// there; a keep column outside 0..8 never matches.
void remove_from_row(pencil* b, int row, int d, std::initializer_list<int> keep_cols) {
    for (int c = 0; c < 9; ++c) {
        bool keep = false;
        for (int k : keep_cols) {
            keep |= k == c;
        }
        if (!keep) {
            b->cand[at(row, c)] &= static_cast<std::uint16_t>(~bit(d));
        }
    }
}

// One test parameter: name becomes the test's suffix, t is the technique under test, and build
// writes both the starting board and the board expected after one step of t.
struct technique_case {
    const char* name;
    technique t;
    std::function<void(pencil* before, pencil* after)> build;
};

class LevTechnique : public ::testing::TestWithParam<technique_case> {};

// Relies on the technique enum running from simplest to hardest: every value below c.t must find
// nothing, then c.t must turn before into exactly after.
TEST_P(LevTechnique, AppliesWhereSimplerOnesDoNot) {
    const technique_case& c = GetParam();
    pencil before = open_board(), after = open_board();
    c.build(&before, &after);
    // Each earlier technique runs on its own copy, so one that wrongly fires cannot change the
    // board the next one sees.
    for (int t = 0; t < static_cast<int>(c.t); ++t) {
        pencil copy = before;
        EXPECT_FALSE(lev::apply_technique(&copy, static_cast<technique>(t)))
            << lev::technique_name(static_cast<technique>(t)) << " should find nothing";
    }
    pencil b = before;
    // Asserted, because if t finds nothing the cell checks below would only add 81 rows of
    // mismatches.
    ASSERT_TRUE(lev::apply_technique(&b, c.t));
    for (int p = 0; p < 81; ++p) {
        EXPECT_EQ(b.cand[p], after.cand[p]) << "row " << p / 9 << " column " << p % 9;
        EXPECT_EQ(b.value[p], after.value[p]) << "row " << p / 9 << " column " << p % 9;
    }
}

// In each case `after` starts as a copy of `before`, with the technique's
// own effect written out by hand.
const std::vector<technique_case> TECHNIQUE_CASES = {
    {"pointing", technique::pointing,
     [](pencil* b, pencil* a) {
         // In box 1 the 1 can only go in row 1: it leaves the rest of row 1.
         for (int r = 1; r < 3; ++r) {
             // Clearing the 1 from rows 2 and 3 of box 1 leaves it in r1c1..r1c3 only.
             for (int c = 0; c < 3; ++c) {
                 b->cand[at(r, c)] &= static_cast<std::uint16_t>(~bit(1));
             }
         }
         *a = *b;
         // Columns 4..9 of row 1 lose the 1; the box's own cells keep it.
         for (int c = 3; c < 9; ++c) {
             a->cand[at(0, c)] &= static_cast<std::uint16_t>(~bit(1));
         }
     }},
    {"claiming", technique::claiming,
     [](pencil* b, pencil* a) {
         // In row 1 the 1 can only go in box 1: it leaves the rest of box 1.
         remove_from_row(b, 0, 1, {0, 1, 2});
         *a = *b;
         // Rows 2 and 3 of box 1 (indices 1..2, columns 0..2) lose the 1; row 1 is untouched.
         for (int r = 1; r < 3; ++r) {
             for (int c = 0; c < 3; ++c) {
                 a->cand[at(r, c)] &= static_cast<std::uint16_t>(~bit(1));
             }
         }
     }},
    {"naked_pair", technique::naked_pair,
     [](pencil* b, pencil* a) {
         // Two cells of row 1 hold exactly {1,2}, so those digits must go in them.
         b->cand[at(0, 0)] = b->cand[at(0, 4)] = digits({1, 2});
         *a = *b;
         for (int c : {1, 2, 3, 5, 6, 7, 8}) {
             // Assigning works because these cells held ALL before: ALL & ~0x003 is 0x1FC.
             a->cand[at(0, c)] = static_cast<std::uint16_t>(ALL & ~digits({1, 2}));
         }
     }},
    {"hidden_pair", technique::hidden_pair,
     [](pencil* b, pencil* a) {
         // Digits 1 and 2 stay possible in row 1 only at columns 1 and 5, cells that still hold
         // all nine digits, so no naked set exists.
         remove_from_row(b, 0, 1, {0, 4});
         remove_from_row(b, 0, 2, {0, 4});
         *a = *b;
         // The hidden pair strips the other seven digits from both cells.
         a->cand[at(0, 0)] = a->cand[at(0, 4)] = digits({1, 2});
     }},
    {"naked_triple", technique::naked_triple,
     [](pencil* b, pencil* a) {
         // Three cells whose union is {1,2,3}, though none holds all three and no two are equal,
         // so no naked pair hides inside them.
         b->cand[at(0, 0)] = digits({1, 2});
         b->cand[at(0, 3)] = digits({2, 3});
         b->cand[at(0, 6)] = digits({1, 3});
         *a = *b;
         for (int c : {1, 2, 4, 5, 7, 8}) {
             // The other six cells of row 1 lose 1, 2 and 3: ALL & ~0x007 is 0x1F8.
             a->cand[at(0, c)] = static_cast<std::uint16_t>(ALL & ~digits({1, 2, 3}));
         }
     }},
    {"hidden_triple", technique::hidden_triple,
     [](pencil* b, pencil* a) {
         for (int d : {1, 2, 3}) {
             // Each of 1, 2, 3 is kept only at columns 1, 4 and 7; those cells still hold every
             // digit.
             remove_from_row(b, 0, d, {0, 3, 6});
         }
         *a = *b;
         // Each of the three cells is cut down to {1,2,3}.
         a->cand[at(0, 0)] = a->cand[at(0, 3)] = a->cand[at(0, 6)] = digits({1, 2, 3});
     }},
    {"x_wing", technique::x_wing,
     [](pencil* b, pencil* a) {
         // Rows 1 and 5 hold their 1 in columns 3 and 7: so do those columns.
         remove_from_row(b, 0, 1, {2, 6});
         // Both rows now hold the 1 only at indices 2 and 6.
         remove_from_row(b, 4, 1, {2, 6});
         *a = *b;
         // Every other row loses the 1 in those two columns; rows 0 and 4 keep theirs.
         for (int r : {1, 2, 3, 5, 6, 7, 8}) {
             a->cand[at(r, 2)] &= static_cast<std::uint16_t>(~bit(1));
             a->cand[at(r, 6)] &= static_cast<std::uint16_t>(~bit(1));
         }
     }},
    {"xy_wing", technique::xy_wing,
     [](pencil* b, pencil* a) {
         // Pivot {1,2} at r1c1, pincers {1,3} at r1c5 and {2,3} at r5c1:
         // one pincer is 3, so r5c5, which sees both, is not.
         b->cand[at(0, 0)] = digits({1, 2});
         // The two pincers each share one digit with the pivot at r1c1, and both hold 3.
         b->cand[at(0, 4)] = digits({1, 3});
         b->cand[at(4, 0)] = digits({2, 3});
         *a = *b;
         // r5c5 is the only cell besides the pivot that sees both r1c5 (same column) and r5c1
         // (same row), so it alone loses the 3.
         a->cand[at(4, 4)] &= static_cast<std::uint16_t>(~bit(3));
     }},
    {"naked_quad", technique::naked_quad,
     [](pencil* b, pencil* a) {
         // Pairs 12, 23, 34 and 14 cover {1,2,3,4}; any three of them still cover all four, so
         // there is no triple.
         b->cand[at(0, 0)] = digits({1, 2});
         b->cand[at(0, 3)] = digits({2, 3});
         b->cand[at(0, 6)] = digits({3, 4});
         b->cand[at(0, 8)] = digits({1, 4});
         *a = *b;
         // The remaining five cells lose 1..4: ALL & ~0x00F is 0x1F0.
         for (int c : {1, 2, 4, 5, 7}) {
             a->cand[at(0, c)] = static_cast<std::uint16_t>(ALL & ~digits({1, 2, 3, 4}));
         }
     }},
    {"hidden_quad", technique::hidden_quad,
     [](pencil* b, pencil* a) {
         for (int d : {1, 2, 3, 4}) {
             // Each of 1..4 is kept only at columns 1, 4, 7 and 9.
             remove_from_row(b, 0, d, {0, 3, 6, 8});
         }
         *a = *b;
         for (int c : {0, 3, 6, 8}) {
             // Those four cells are cut down to {1,2,3,4}.
             a->cand[at(0, c)] = digits({1, 2, 3, 4});
         }
     }},
    {"swordfish", technique::swordfish,
     [](pencil* b, pencil* a) {
         // Rows 1, 4 and 7 hold their 1 in columns 1, 5 and 9 (two each,
         // no two rows on the same pair): no X-wing, but a swordfish.
         remove_from_row(b, 0, 1, {0, 4});
         // Column indices 0, 4, 8 each get the 1 in exactly two of these rows: 0 in rows 0 and 6,
         // 4 in rows 0 and 3, 8 in rows 3 and 6.
         remove_from_row(b, 3, 1, {4, 8});
         remove_from_row(b, 6, 1, {0, 8});
         *a = *b;
         // The six rows outside the fish lose the 1 in all three columns.
         for (int r : {1, 2, 4, 5, 7, 8}) {
             for (int c : {0, 4, 8}) {
                 a->cand[at(r, c)] &= static_cast<std::uint16_t>(~bit(1));
             }
         }
     }},
};

// The parameter name becomes the test's suffix, so every case name must be unique and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(Rater, LevTechnique, ::testing::ValuesIn(TECHNIQUE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevSingles, NakedAndHiddenSinglePlaceTheForcedDigit) {
    pencil b = open_board();
    // Only r3c3 is down to one candidate, the 7.
    b.cand[at(2, 2)] = bit(7);
    ASSERT_TRUE(lev::apply_technique(&b, technique::naked_single));
    EXPECT_EQ(b.value[at(2, 2)], 7);
    // A placed cell keeps no candidates.
    EXPECT_EQ(b.cand[at(2, 2)], 0);
    EXPECT_EQ(b.cand[at(2, 8)], ALL & ~bit(7)); // a peer in the row
    EXPECT_EQ(b.cand[at(8, 2)], ALL & ~bit(7)); // in the column
    EXPECT_EQ(b.cand[at(0, 0)], ALL & ~bit(7)); // in the box
    EXPECT_EQ(b.cand[at(3, 3)], ALL);           // not a peer

    pencil h = open_board();
    // Row 9 keeps the 4 only at column 6, a cell still holding all nine digits, so it is a hidden
    // single but not a naked one.
    remove_from_row(&h, 8, 4, {5});
    // Confirms the placement below comes from hidden_single alone.
    EXPECT_FALSE(lev::apply_technique(&h, technique::naked_single));
    ASSERT_TRUE(lev::apply_technique(&h, technique::hidden_single));
    EXPECT_EQ(h.value[at(8, 5)], 4);
}

TEST(LevLevels, TechniquesBelongToTheirLevels) {
    using lev::level;
    EXPECT_EQ(lev::technique_level(technique::hidden_single), level::easy);
    EXPECT_EQ(lev::technique_level(technique::claiming), level::medium);
    EXPECT_EQ(lev::technique_level(technique::hidden_pair), level::medium);
    EXPECT_EQ(lev::technique_level(technique::naked_triple), level::hard);
    EXPECT_EQ(lev::technique_level(technique::swordfish), level::hard);
    EXPECT_EQ(lev::technique_level(technique::xy_wing), level::hard);
    // technique::count ranks as expert; the rater reports it as hardest when no technique finishes
    // the grid.
    EXPECT_EQ(lev::technique_level(technique::count), level::expert);
    lev::level l;
    EXPECT_TRUE(lev::parse_level("hard", &l));
    EXPECT_EQ(l, level::hard);
    // parse_level is case-sensitive, and "any" is not a level.
    EXPECT_FALSE(lev::parse_level("Hard", &l));
    EXPECT_FALSE(lev::parse_level("any", &l));
}

TEST(LevRate, OneGapPerRowIsEasy) {
    // Each empty cell is the only one of its row: naked singles do it all.
    grid g = pattern_grid();
    for (int r = 0; r < 9; ++r) {
        // (r*4)%9 for r = 0..8 gives columns 0,4,8,3,7,2,6,1,5, so each row and each column has
        // exactly one gap.
        g[r * 9 + (r * 4) % 9] = 0;
    }
    grid filled{};
    const lev::rating r = lev::rate(g, &filled);
    EXPECT_EQ(r.lvl, lev::level::easy);
    // filled receives the grid as the rater completed it.
    EXPECT_EQ(filled, pattern_grid());
}

TEST(LevRate, PuzzleBuiltAgainstTechniquesIsExpert) {
    const grid g = from_text(
        "8..........36......7..9.2...5...7.......457.....1...3...1....68..85...1..9....4..");
    // Uniqueness is checked first, so the expert rating cannot come from the puzzle having several
    // solutions.
    ASSERT_EQ(lev::count_solutions(g, 2), 1);
    const lev::rating r = lev::rate(g);
    EXPECT_EQ(r.lvl, lev::level::expert);
    EXPECT_EQ(r.hardest, technique::count);
}

// Solves with the techniques up to `top` only; true when that fills the grid.
bool solves_with(const grid& g, lev::level top) {
    pencil b = lev::pencil_from(g);
    for (;;) {
        bool progress = false;
        for (int t = 0; t < static_cast<int>(technique::count) && !progress; ++t) {
            // Relies on levels being ordered easy < medium < hard < expert.
            if (lev::technique_level(static_cast<technique>(t)) <= top) {
                progress = lev::apply_technique(&b, static_cast<technique>(t));
            }
        }
        if (!progress) {
            break;
        }
    }
    for (int p = 0; p < 81; ++p) {
        if (b.value[p] == 0) {
            return false;
        }
    }
    return true;
}

// The rating's level is the least set of techniques that solves g, and
// every digit the rater placed is right.
void expect_least_level(const grid& g, const lev::rating& r, const grid& filled) {
    grid solution{};
    // A limit of 2 is enough to tell one solution from several; solution receives it.
    ASSERT_EQ(lev::count_solutions(g, 2, &solution), 1);
    for (int p = 0; p < 81; ++p) {
        // Zero means the rater left the cell empty, so only the digits it placed are checked.
        if (filled[p] != 0) {
            EXPECT_EQ(filled[p], solution[p]);
        }
    }
    // Below expert the rater must have filled every cell, and its level's techniques must finish
    // the grid on their own.
    if (r.lvl != lev::level::expert) {
        EXPECT_EQ(filled, solution);
        EXPECT_TRUE(solves_with(g, r.lvl)) << lev::format_line(g);
    } else {
        // An expert grid must defeat everything up to hard.
        EXPECT_FALSE(solves_with(g, lev::level::hard)) << lev::format_line(g);
    }
    if (r.lvl != lev::level::easy) {
        // The level just below must fail; easy has none below it, hence the guard.
        EXPECT_FALSE(solves_with(g, static_cast<lev::level>(static_cast<int>(r.lvl) - 1)))
            << lev::format_line(g);
    }
}

TEST(LevRate, LevelIsTheLeastSetOfTechniquesThatSolves) {
    // A fixed seed makes the 16 generated puzzles the same on every run.
    lev::prng rng(2024);
    for (int i = 0; i < 16; ++i) {
        const grid g = lev::generate_puzzle(&rng, nullptr, nullptr);
        grid filled{};
        const lev::rating r = lev::rate(g, &filled);
        expect_least_level(g, r, filled);
    }
}

TEST(LevRate, PuzzlesOfEachLevelNeedTheirTechniques) {
    lev::prng rng(7);
    // Levels 0..3 are cast to the enum, easy through expert, with two puzzles each.
    for (int l = 0; l < 4; ++l) {
        const lev::level want = static_cast<lev::level>(l);
        for (int i = 0; i < 2; ++i) {
            lev::rating r{};
            // The generator fills r with its own rating, which rate must reproduce exactly.
            const grid g = lev::generate_puzzle(&rng, &want, &r);
            EXPECT_EQ(r.lvl, want);
            EXPECT_EQ(lev::technique_level(r.hardest), want);
            grid filled{};
            const lev::rating again = lev::rate(g, &filled);
            EXPECT_EQ(again.lvl, r.lvl);
            EXPECT_EQ(again.hardest, r.hardest);
            expect_least_level(g, again, filled);
        }
    }
}

} // namespace
