// The fast solver behind check, solve and generate: candidate bit masks,
// naked and hidden singles to a fixed point, then backtracking on the cell
// with the fewest candidates.
#pragma once

#include "grid.h"

namespace lev {

// Counts the solutions of g, stopping at limit (so 2 answers "several").
// Givens that break a rule give 0. When first is not null and a solution
// exists, it receives the first one found.
int count_solutions(const grid& g, int limit, grid* first = nullptr);

} // namespace lev
