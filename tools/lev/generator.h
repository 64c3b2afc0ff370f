// Puzzle generation: a random full grid, then givens taken away in pairs
// that mirror each other under a half turn, in random order, as long as
// the solution stays unique; repeated until the rating matches.
#pragma once

#include "grid.h"
#include "prng.h"
#include "rater.h"

namespace lev {

// A random full grid (a solution of the empty puzzle).
grid random_full_grid(prng* rng);

// One proper puzzle, symmetric under a 180-degree turn and minimal under
// that symmetry. With want, puzzles of other levels are thrown away; the
// count of full grids tried is added to *tries when tries is not null.
// Everything depends only on the state of rng.
grid generate_puzzle(prng* rng, const level* want, rating* out, long* tries = nullptr);

// True when g's givens are symmetric under a half turn.
bool is_symmetric(const grid& g);

// True when no given, together with its partner under a half turn, can be
// taken away without the puzzle getting several solutions.
bool is_minimal_symmetric(const grid& g);

} // namespace lev
