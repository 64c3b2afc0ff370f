// The 41 orbits of the half turn are the pairs {p, 80 - p} and the centre
// cell 40. One pass over them suffices for minimality: an orbit that
// could not go from a larger puzzle cannot go from a smaller one either.
#include "generator.h"

#include "solver.h"

namespace lev {

namespace {

// Fills cells p, p+1, ... with digits in random order, backtracking; kept
// apart from the solver so that the grids a seed gives never change when
// the solver gets faster.
bool fill(grid* g, int p, prng* rng) {
    if (p == 81) {
        return true;
    }
    int used = 0;
    for (int q : units().peers[p]) {
        used |= 1 << (*g)[q];
    }
    int digits[9], n = 0;
    for (int d = 1; d <= 9; ++d) {
        if (!(used & (1 << d))) {
            digits[n++] = d;
        }
    }
    rng->shuffle(digits, n);
    for (int i = 0; i < n; ++i) {
        (*g)[p] = static_cast<std::uint8_t>(digits[i]);
        if (fill(g, p + 1, rng)) {
            return true;
        }
    }
    (*g)[p] = 0;
    return false;
}

grid reduce(const grid& full, prng* rng) {
    int order[41];
    for (int i = 0; i < 41; ++i) {
        order[i] = i;
    }
    rng->shuffle(order, 41);
    grid g = full;
    for (int p : order) {
        const int q = 80 - p;
        g[p] = 0;
        g[q] = 0;
        if (count_solutions(g, 2) != 1) {
            g[p] = full[p];
            g[q] = full[q];
        }
    }
    return g;
}

} // namespace

grid random_full_grid(prng* rng) {
    grid g{};
    fill(&g, 0, rng);
    return g;
}

grid generate_puzzle(prng* rng, const level* want, rating* out, long* tries) {
    for (;;) {
        const grid full = random_full_grid(rng);
        const grid g = reduce(full, rng);
        if (tries != nullptr) {
            ++*tries;
        }
        const rating r = rate(g);
        if (want == nullptr || r.lvl == *want) {
            if (out != nullptr) {
                *out = r;
            }
            return g;
        }
    }
}

bool is_symmetric(const grid& g) {
    for (int p = 0; p < 81; ++p) {
        if ((g[p] != 0) != (g[80 - p] != 0)) {
            return false;
        }
    }
    return true;
}

bool is_minimal_symmetric(const grid& g) {
    for (int p = 0; p <= 40; ++p) {
        if (g[p] == 0) {
            continue;
        }
        grid h = g;
        h[p] = 0;
        h[80 - p] = 0;
        if (count_solutions(h, 2) == 1) {
            return false;
        }
    }
    return true;
}

} // namespace lev
