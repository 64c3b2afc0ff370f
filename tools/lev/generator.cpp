// The 41 orbits of the half turn are the pairs {p, 80 - p} and the centre
// cell 40. One pass over them suffices for minimality: an orbit that
// could not go from a larger puzzle cannot go from a smaller one either.
#include "generator.h"

#include "solver.h"

namespace lev {

namespace {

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
