// Difficulty by the techniques a person needs: the rater solves with
// pencil marks, always taking the simplest technique that makes progress,
// and the puzzle's level is that of the hardest technique it had to use.
#pragma once

#include "grid.h"

#include <cstdint>

namespace lev {

enum class level { easy, medium, hard, expert };

// "easy", "medium", "hard", "expert".
const char* level_name(level l);
// Parses a level name; false for anything else.
bool parse_level(const char* name, level* out);

// In order of preference: the rater tries them from first to last.
enum class technique {
    naked_single,
    hidden_single,
    pointing,
    claiming,
    naked_pair,
    hidden_pair,
    naked_triple,
    hidden_triple,
    x_wing,
    xy_wing,
    naked_quad,
    hidden_quad,
    swordfish,
    count
};

// A short name ("x-wing"); technique::count, the rater being stuck, is
// "needs more".
const char* technique_name(technique t);
// The level a puzzle has when t is the hardest technique it needs.
level technique_level(technique t);

// A board in pencil marks: a placed digit (0 for none) and, for empty
// cells, the candidate mask (bit d-1 for digit d; 0 for placed cells).
struct pencil {
    std::uint8_t value[81];
    std::uint16_t cand[81];
};

// Places the givens and removes their digits from their peers.
pencil pencil_from(const grid& g);

// One application of t (a placement or at least one elimination); false
// when t finds nothing to do.
bool apply_technique(pencil* b, technique t);

struct rating {
    level lvl;
    // The hardest technique used, or technique::count when the rater got
    // stuck (then lvl is expert).
    technique hardest;
};

// Meant for proper puzzles (see count_solutions). When filled is not null
// it receives the digits the rater placed, givens included (0 where it got
// stuck).
rating rate(const grid& g, grid* filled = nullptr);

} // namespace lev
