// The fast solver behind check, solve and generate: candidate bit masks,
// naked and hidden singles to a fixed point, then backtracking on the cell
// with the fewest candidates.
#pragma once

#include "grid.h"
#include "prng.h"

namespace lev {

// Counts the solutions of g, stopping at limit (so 2 answers "several").
// Givens that break a rule give 0. When first is not null and a solution
// exists, it receives the first one found. With rng, the digits of each
// branch are tried in random order (used to make random full grids).
int count_solutions(const grid& g, int limit, grid* first = nullptr, prng* rng = nullptr);

// A uniformly shuffled search of the empty grid: a random full solution.
grid random_full_grid(prng* rng);

} // namespace lev
