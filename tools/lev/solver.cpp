// The state is bit-sliced: for each digit, the cells that may still hold
// it, as three 27-bit words (one per band of three rows; bit = row in band
// × 9 + column); plus the cells not yet fixed. A fixed cell keeps its own
// digit's bit, so every unit always shows each digit at least once; a
// digit with no place in a unit, or an open cell with no digit, is a dead
// end. Singles are found for the whole grid at once with word operations.
#include "solver.h"

#include <bit>

namespace lev {

namespace {

constexpr std::uint32_t BAND = 0x7FFFFFF;
constexpr std::uint32_t BOX = 0x1C0E07; // the left box of a band

struct state {
    std::uint32_t f[9][3];
    std::uint32_t open[3];
};

struct peer_table {
    std::uint32_t m[81][3];
    constexpr peer_table() : m{} {
        for (int p = 0; p < 81; ++p) {
            for (int q = 0; q < 81; ++q) {
                const bool peer = q != p && (q / 9 == p / 9 || q % 9 == p % 9 ||
                                             (q / 27 == p / 27 && q % 9 / 3 == p % 9 / 3));
                if (peer) {
                    m[p][q / 27] |= 1u << (q % 27);
                }
            }
        }
    }
};
constexpr peer_table PEERS;

// Fixes digit d in a cell (bit `bit` of band b) where it is the only
// candidate left: the other digits hold no bit there already, so only d's
// peers need clearing.
void place_single(state* s, int d, int b, int bit) {
    const std::uint32_t m = 1u << bit;
    const auto& pm = PEERS.m[b * 27 + bit];
    s->f[d][0] &= ~pm[0];
    s->f[d][1] &= ~pm[1];
    s->f[d][2] &= ~pm[2];
    s->f[d][b] |= m;
    s->open[b] &= ~m;
}

// Fixes digit d in any open cell.
void place(state* s, int d, int b, int bit) {
    for (int e = 0; e < 9; ++e) {
        s->f[e][b] &= ~(1u << bit);
    }
    place_single(s, d, b, bit);
}

// Naked singles over the whole grid; false at a dead end. *placed tells
// whether anything was fixed.
bool naked_singles(state* s, bool* placed) {
    for (int b = 0; b < 3; ++b) {
        std::uint32_t ones = 0, twos = 0;
        for (int d = 0; d < 9; ++d) {
            const std::uint32_t x = s->f[d][b];
            twos |= ones & x;
            ones |= x;
        }
        const std::uint32_t open = s->open[b];
        if (open & ~ones) {
            return false;
        }
        const std::uint32_t singles = open & ~twos;
        // Bit k of each cell's (0-based) digit, for cells with one digit,
        // so that no cell has to search for it.
        const std::uint32_t* f = &s->f[0][b];
        const std::uint32_t k0 = f[3] | f[9] | f[15] | f[21];
        const std::uint32_t k1 = f[6] | f[9] | f[18] | f[21];
        const std::uint32_t k2 = f[12] | f[15] | f[18] | f[21];
        const std::uint32_t k3 = f[24];
        for (std::uint32_t m = singles; m != 0; m &= m - 1) {
            const int bit = std::countr_zero(m);
            const int d = static_cast<int>(((k0 >> bit) & 1) | ((k1 >> bit) & 1) << 1 |
                                           ((k2 >> bit) & 1) << 2 | ((k3 >> bit) & 1) << 3);
            // An earlier single of this pass took the cell's last digit.
            if (!(s->f[d][b] & (1u << bit))) {
                return false;
            }
            place_single(s, d, b, bit);
        }
        *placed |= singles != 0;
    }
    return true;
}

// Hidden singles in rows, columns and boxes, digit by digit.
bool hidden_singles(state* s, bool* placed) {
    for (int d = 0; d < 9; ++d) {
        const std::uint32_t* w = s->f[d];
        // A digit with no open place left has all its nine cells.
        if (((w[0] & s->open[0]) | (w[1] & s->open[1]) | (w[2] & s->open[2])) == 0) {
            continue;
        }
        std::uint32_t hidden[3];
        std::uint32_t col_once = 0, col_twice = 0;
        for (int b = 0; b < 3; ++b) {
            const std::uint32_t x = w[b];
            std::uint32_t h = 0;
            for (int r = 0; r < 3; ++r) {
                const std::uint32_t row = (x >> (9 * r)) & 0x1FF;
                const std::uint32_t box = x & (BOX << (3 * r));
                if (row == 0 || box == 0) {
                    return false;
                }
                col_twice |= col_once & row;
                col_once |= row;
                if ((row & (row - 1)) == 0) {
                    h |= row << (9 * r);
                }
                if ((box & (box - 1)) == 0) {
                    h |= box;
                }
            }
            hidden[b] = h;
        }
        if (col_once != 0x1FF) {
            return false;
        }
        // The columns where d has one place, repeated for the band's rows.
        const std::uint32_t col_single = col_once & ~col_twice;
        const std::uint32_t cols = col_single | col_single << 9 | col_single << 18;
        for (int b = 0; b < 3; ++b) {
            for (std::uint32_t h = (hidden[b] | (w[b] & cols)) & s->open[b]; h != 0; h &= h - 1) {
                const int bit = std::countr_zero(h);
                // Two forced places of d that see each other.
                if (!(s->f[d][b] & (1u << bit))) {
                    return false;
                }
                place(s, d, b, bit);
                *placed = true;
            }
        }
    }
    return true;
}

bool propagate(state* s) {
    for (;;) {
        bool placed = false;
        if (!naked_singles(s, &placed)) {
            return false;
        }
        if (placed) {
            continue;
        }
        if (!hidden_singles(s, &placed)) {
            return false;
        }
        if (!placed) {
            return true;
        }
    }
}

// The open cell to branch on: the first with two candidates, else the
// first with the fewest. Returns -1 when no cell is open.
int branch_cell(const state& s) {
    int best = -1, best_n = 10;
    for (int b = 0; b < 3; ++b) {
        std::uint32_t ones = 0, twos = 0, threes = 0;
        for (int d = 0; d < 9; ++d) {
            const std::uint32_t x = s.f[d][b] & s.open[b];
            threes |= twos & x;
            twos |= ones & x;
            ones |= x;
        }
        const std::uint32_t pairs = twos & ~threes;
        if (pairs != 0) {
            return b * 27 + std::countr_zero(pairs);
        }
        for (std::uint32_t open = s.open[b]; open != 0; open &= open - 1) {
            const int bit = std::countr_zero(open);
            int n = 0;
            for (int d = 0; d < 9; ++d) {
                n += (s.f[d][b] >> bit) & 1;
            }
            if (n < best_n) {
                best = b * 27 + bit;
                best_n = n;
            }
        }
    }
    return best;
}

struct search {
    int limit;
    int count = 0;
    grid* first;

    // True when the search can stop.
    bool run(state s) {
        if (!propagate(&s)) {
            return false;
        }
        const int cell = branch_cell(s);
        if (cell < 0) {
            if (count == 0 && first != nullptr) {
                for (int b = 0; b < 3; ++b) {
                    for (int d = 0; d < 9; ++d) {
                        for (std::uint32_t m = s.f[d][b]; m != 0; m &= m - 1) {
                            const int bit = std::countr_zero(m);
                            const int p = b * 27 + bit;
                            (*first)[p] = static_cast<std::uint8_t>(d + 1);
                        }
                    }
                }
            }
            return ++count >= limit;
        }
        const int b = cell / 27, bit = cell % 27;
        int digits[9], n = 0;
        for (int d = 0; d < 9; ++d) {
            if (s.f[d][b] & (1u << bit)) {
                digits[n++] = d;
            }
        }
        for (int i = 0; i < n; ++i) {
            state t = s;
            place(&t, digits[i], b, bit);
            if (run(t)) {
                return true;
            }
        }
        return false;
    }
};

} // namespace

int count_solutions(const grid& g, int limit, grid* first) {
    state s;
    for (int d = 0; d < 9; ++d) {
        s.f[d][0] = s.f[d][1] = s.f[d][2] = BAND;
    }
    s.open[0] = s.open[1] = s.open[2] = BAND;
    std::uint32_t given[3] = {0, 0, 0};
    for (int b = 0; b < 3; ++b) {
        for (int i = 0; i < 27; ++i) {
            given[b] |= static_cast<std::uint32_t>(g[b * 27 + i] != 0) << i;
        }
    }
    for (int b = 0; b < 3; ++b) {
        for (std::uint32_t m = given[b]; m != 0; m &= m - 1) {
            const int bit = std::countr_zero(m);
            const int d = g[b * 27 + bit] - 1;
            // A given whose digit an earlier given ruled out.
            if (!(s.f[d][b] & (1u << bit))) {
                return 0;
            }
            place(&s, d, b, bit);
        }
    }
    search sr{limit, 0, first};
    sr.run(s);
    return sr.count;
}

} // namespace lev
