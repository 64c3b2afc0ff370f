// The state is bit-sliced: for each band of three rows and each digit, the
// cells of the band that may still hold the digit, as a 27-bit word (bit =
// row in band × 9 + column); plus the cells not yet fixed. A fixed cell
// keeps its own digit's bit, so every unit always shows each digit at
// least once; a digit with no place in a unit, or an open cell with no
// digit, is a dead end. Singles are found for the whole grid at once with
// word operations. Propagation only adds placements that every solution
// below shares, so the order in which singles are found changes neither
// the state a branch point sees nor the order in which solutions come.
//
// This file is built twice: as it is (count_solutions_portable, plus the
// choice between the two), and with LEV_SOLVER_AVX512 and the AVX-512
// flags (count_solutions_avx512), where hidden singles look at the nine
// digits of a band at once. But for the two entry points, whose names
// differ, everything here has internal linkage, so the builds share no code.
#include "solver.h"

#include <cstring>

namespace lev {

#ifdef LEV_SOLVER_AVX512
#define SOLVER_ENTRY count_solutions_avx512
#else
#define SOLVER_ENTRY count_solutions_portable
#endif

namespace {

constexpr std::uint32_t BAND = 0x7FFFFFF;
constexpr std::uint32_t BOX = 0x1C0E07; // the left box of a band

// A band's words sit in sixteen lanes (lanes 9-15 stay empty), one
// 512-bit vector.
struct state {
    alignas(64) std::uint32_t f[3][16];
    std::uint32_t open[3];
};

// The lowest set bit of a non-zero word. Not std::countr_zero: a build
// without optimisation keeps that as a function that the two builds would
// share, in whichever instruction set the linker picked.
int low_bit(std::uint32_t m) {
    return __builtin_ctz(m);
}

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
[[gnu::always_inline]] inline void place_single(state* s, int d, int b, int bit) {
    const std::uint32_t m = 1u << bit;
    const auto& pm = PEERS.m[b * 27 + bit];
    s->f[0][d] &= ~pm[0];
    s->f[1][d] &= ~pm[1];
    s->f[2][d] &= ~pm[2];
    s->f[b][d] |= m;
    s->open[b] &= ~m;
}

// Fixes digit d in any open cell.
void place(state* s, int d, int b, int bit) {
    for (int e = 0; e < 9; ++e) {
        s->f[b][e] &= ~(1u << bit);
    }
    place_single(s, d, b, bit);
}

// Naked singles over the whole grid; false at a dead end. *placed tells
// whether anything was fixed.
bool naked_singles(state* s, bool* placed) {
    for (int b = 0; b < 3; ++b) {
        const std::uint32_t* f = s->f[b];
        std::uint32_t ones = 0, twos = 0;
        for (int d = 0; d < 9; ++d) {
            twos |= ones & f[d];
            ones |= f[d];
        }
        const std::uint32_t open = s->open[b];
        if (open & ~ones) {
            return false;
        }
        const std::uint32_t singles = open & ~twos;
        // Bit k of each cell's (0-based) digit, for cells with one digit,
        // so that no cell has to search for it.
        const std::uint32_t k0 = f[1] | f[3] | f[5] | f[7];
        const std::uint32_t k1 = f[2] | f[3] | f[6] | f[7];
        const std::uint32_t k2 = f[4] | f[5] | f[6] | f[7];
        const std::uint32_t k3 = f[8];
        for (std::uint32_t m = singles; m != 0; m &= m - 1) {
            const int bit = low_bit(m);
            const int d = static_cast<int>(((k0 >> bit) & 1) | ((k1 >> bit) & 1) << 1 |
                                           ((k2 >> bit) & 1) << 2 | ((k3 >> bit) & 1) << 3);
            // An earlier single of this pass took the cell's last digit.
            if (!(s->f[b][d] & (1u << bit))) {
                return false;
            }
            place_single(s, d, b, bit);
        }
        *placed |= singles != 0;
    }
    return true;
}

// Hidden singles in rows, columns and boxes, for the digits of a band side
// by side in the lanes of a vector: four (SSE2, which every x86-64 has) in
// the portable build, sixteen (one vector a band) for AVX-512. False at a
// dead end: a digit with no place left in a unit, or forced places that
// see each other. A finished digit is not skipped: its checks pass and it
// forces nothing.
#ifdef LEV_SOLVER_AVX512
constexpr int LANES = 16;
#else
constexpr int LANES = 4;
#endif
using lanes = std::uint32_t __attribute__((vector_size(4 * LANES)));
using lane_mask = std::int32_t __attribute__((vector_size(4 * LANES)));

bool hidden_singles(state* s, bool* placed) {
    std::uint32_t forced[3][16];
    for (int c = 0; c < 9; c += LANES) {
        lanes x[3], hidden[3];
        lanes col_once = {}, col_twice = {};
        lane_mask dead = {};
        for (int b = 0; b < 3; ++b) {
            std::memcpy(&x[b], &s->f[b][c], sizeof x[b]);
            lanes h = {};
            for (int r = 0; r < 3; ++r) {
                const lanes row = (x[b] >> (9 * r)) & 0x1FF;
                const lanes box = x[b] & (BOX << (3 * r));
                dead |= (row == 0) | (box == 0);
                col_twice |= col_once & row;
                col_once |= row;
                h |= (lanes)((row & (row - 1)) == 0) & (row << (9 * r));
                h |= (lanes)((box & (box - 1)) == 0) & box;
            }
            hidden[b] = h;
        }
        dead |= col_once != 0x1FF;
        std::int32_t any_dead = 0;
        for (int i = 0; i < LANES && c + i < 9; ++i) {
            any_dead |= dead[i];
        }
        if (any_dead != 0) {
            return false;
        }
        const lanes col_single = col_once & ~col_twice;
        const lanes cols = col_single | col_single << 9 | col_single << 18;
        for (int b = 0; b < 3; ++b) {
            const lanes f = (hidden[b] | (x[b] & cols)) & s->open[b];
            std::memcpy(&forced[b][c], &f, sizeof f);
        }
    }
    for (int b = 0; b < 3; ++b) {
        for (int d = 0; d < 9; ++d) {
            for (std::uint32_t h = forced[b][d]; h != 0; h &= h - 1) {
                const int bit = low_bit(h);
                // Forced places that see each other, of one digit or of
                // two in one cell.
                if (!(s->f[b][d] & (1u << bit))) {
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
            const std::uint32_t x = s.f[b][d] & s.open[b];
            threes |= twos & x;
            twos |= ones & x;
            ones |= x;
        }
        const std::uint32_t pairs = twos & ~threes;
        if (pairs != 0) {
            return b * 27 + low_bit(pairs);
        }
        for (std::uint32_t open = s.open[b]; open != 0; open &= open - 1) {
            const int bit = low_bit(open);
            int n = 0;
            for (int d = 0; d < 9; ++d) {
                n += (s.f[b][d] >> bit) & 1;
            }
            if (n < best_n) {
                best = b * 27 + bit;
                best_n = n;
            }
        }
    }
    return best;
}

void write_solution(const state& s, grid* out) {
    for (int b = 0; b < 3; ++b) {
        for (int d = 0; d < 9; ++d) {
            for (std::uint32_t m = s.f[b][d]; m != 0; m &= m - 1) {
                (*out)[b * 27 + low_bit(m)] = static_cast<std::uint8_t>(d + 1);
            }
        }
    }
}

// A branch point: the state before the choice, the cell, and the digits
// not tried yet there (bit d), tried from the lowest up.
struct branch {
    state s;
    int b, bit;
    std::uint32_t untried;
};

// Depth first, with a stack of its own rather than recursion (a little
// faster: a branch point keeps one copy of its state). Every branch fixes a
// cell, so 81 levels suffice.
int search(const state& root, int limit, grid* first) {
    branch stack[81];
    int depth = 0, count = 0;
    state s = root;
    for (;;) {
        if (propagate(&s)) {
            const int cell = branch_cell(s);
            if (cell < 0) {
                if (count == 0 && first != nullptr) {
                    write_solution(s, first);
                }
                if (++count >= limit) {
                    return count;
                }
            } else {
                branch& br = stack[depth++];
                br.s = s;
                br.b = cell / 27;
                br.bit = cell % 27;
                br.untried = 0;
                for (int d = 0; d < 9; ++d) {
                    br.untried |= ((s.f[br.b][d] >> br.bit) & 1) << d;
                }
            }
        }
        // The next choice to try, from the deepest open branch point.
        while (depth > 0 && stack[depth - 1].untried == 0) {
            --depth;
        }
        if (depth == 0) {
            return count;
        }
        branch& br = stack[depth - 1];
        const int d = low_bit(br.untried);
        br.untried &= br.untried - 1;
        s = br.s;
        place(&s, d, br.b, br.bit);
    }
}

} // namespace

int SOLVER_ENTRY(const grid& g, int limit, grid* first) {
    std::uint32_t given[3] = {0, 0, 0};
    for (int b = 0; b < 3; ++b) {
        for (int i = 0; i < 27; ++i) {
            given[b] |= static_cast<std::uint32_t>(g[b * 27 + i] != 0) << i;
        }
    }
    // Each digit's givens and the cells they see, gathered before the
    // state is written once.
    std::uint32_t mine[3][16] = {}, seen[3][16] = {};
    for (int b = 0; b < 3; ++b) {
        for (std::uint32_t m = given[b]; m != 0; m &= m - 1) {
            const int bit = low_bit(m);
            const int d = g[b * 27 + bit] - 1;
            const auto& pm = PEERS.m[b * 27 + bit];
            mine[b][d] |= 1u << bit;
            seen[0][d] |= pm[0];
            seen[1][d] |= pm[1];
            seen[2][d] |= pm[2];
        }
    }
    state s{};
    for (int b = 0; b < 3; ++b) {
        s.open[b] = BAND & ~given[b];
        for (int d = 0; d < 9; ++d) {
            // Two givens of a digit that see each other.
            if (mine[b][d] & seen[b][d]) {
                return 0;
            }
            s.f[b][d] = (s.open[b] & ~seen[b][d]) | mine[b][d];
        }
    }
    return search(s, limit, first);
}

#ifndef LEV_SOLVER_AVX512
bool solver_has_avx512() {
#ifdef LEV_SOLVER_HAS_AVX512_BUILD
    static const bool usable =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq") &&
        __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    return usable;
#else
    return false;
#endif
}

int count_solutions(const grid& g, int limit, grid* first) {
#ifdef LEV_SOLVER_HAS_AVX512_BUILD
    if (solver_has_avx512()) {
        return count_solutions_avx512(g, limit, first);
    }
#endif
    return count_solutions_portable(g, limit, first);
}
#endif

} // namespace lev
