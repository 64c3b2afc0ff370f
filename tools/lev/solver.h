// The fast solver behind check, solve and generate: candidate bit masks,
// naked and hidden singles to a fixed point, then backtracking on the cell
// with the fewest candidates (the first with two).
#pragma once

#include "grid.h"

namespace lev {

// Counts the solutions of g, stopping at limit (so 2 answers "several").
// Givens that break a rule give 0. When first is not null and a solution
// exists, it receives the first one found.
int count_solutions(const grid& g, int limit, grid* first = nullptr);

// The two builds count_solutions chooses from: the portable one, and the
// one for processors with AVX-512 (F, VL, BW, DQ) and BMI2, present when
// solver_has_avx512(). Both give the same answers.
int count_solutions_portable(const grid& g, int limit, grid* first = nullptr);
int count_solutions_avx512(const grid& g, int limit, grid* first = nullptr);
bool solver_has_avx512();

} // namespace lev
