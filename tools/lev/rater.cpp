// The human-style solver behind the ratings. Every technique works on the
// pencil marks only and is sound, so on a proper puzzle it never places a
// wrong digit; when none applies the puzzle needs more than we rate.
#include "rater.h"

#include <bit>
#include <cstring>

namespace lev {

namespace {

// Rates a sudoku by solving it on a pencil-mark board the way a person would. pencil_from places
// the givens and strips their digits from their peers. rate then loops, each round calling
// apply_technique with techniques in enum order from the first and stopping at the first that
// changes the board, so a harder technique runs only when every simpler one finds nothing on the
// current marks. Each technique helper makes one placement or one group of eliminations and
// returns true, or returns false leaving the board as it was. Units are indexed rows 0-8, columns
// 9-17, boxes 18-26, and placed cells keep a zero candidate mask, so scans skip them without
// reading value; ALL is the mask of all nine digits.
constexpr std::uint16_t ALL = 0x1FF;

int bits(unsigned m) {
    return std::popcount(m);
}

void place(pencil* b, int p, int d) {
    // Digit d maps to bit d-1, e.g. 5 to 0x10.
    const std::uint16_t bit = static_cast<std::uint16_t>(1u << (d - 1));
    b->value[p] = static_cast<std::uint8_t>(d);
    b->cand[p] = 0;
    // Only the digit's bit leaves the peers; their value entries are untouched, so a peer left
    // with one candidate waits for naked_single.
    for (int r : units().peers[p]) {
        b->cand[r] &= static_cast<std::uint16_t>(~bit);
    }
}

// Removes mask from cell p; true when something went.
bool remove(pencil* b, int p, std::uint16_t mask) {
    // Any overlap counts, so a multi-digit mask reports true even if only one of its digits was
    // present.
    if (b->cand[p] & mask) {
        b->cand[p] &= static_cast<std::uint16_t>(~mask);
        return true;
    }
    return false;
}

bool sees(int a, int b) {
    // A cell does not see itself, which lets callers exclude the two cells they compare against
    // without a separate check.
    return a != b && (row_of(a) == row_of(b) || col_of(a) == col_of(b) || box_of(a) == box_of(b));
}

bool naked_single(pencil* b) {
    for (int p = 0; p < 81; ++p) {
        const unsigned m = b->cand[p];
        // Placed cells have cand 0, so the value test matters only for cells whose candidates were
        // all removed, which bits()==1 already rejects.
        if (b->value[p] == 0 && bits(m) == 1) {
            // countr_zero gives the digit's bit index, e.g. m = 0x10 gives 4, so digit 5.
            place(b, p, std::countr_zero(m) + 1);
            return true;
        }
    }
    return false;
}

// Where digit bit can go in unit u, as a mask over the unit's 9 cells.
unsigned places(const pencil* b, int u, std::uint16_t bit) {
    unsigned m = 0;
    for (int i = 0; i < 9; ++i) {
        // Bit i of the result is the unit's i-th cell; placed cells never match because their mask
        // is 0.
        if (b->cand[units().cells[u][i]] & bit) {
            m |= 1u << i;
        }
    }
    return m;
}

bool hidden_single(pencil* b) {
    for (int u = 0; u < 27; ++u) {
        for (int d = 1; d <= 9; ++d) {
            const unsigned m = places(b, u, static_cast<std::uint16_t>(1u << (d - 1)));
            if (bits(m) == 1) {
                // The single set bit's index picks the cell within the unit, e.g. m = 0b100 means
                // the unit's third cell.
                place(b, units().cells[u][std::countr_zero(m)], d);
                return true;
            }
        }
    }
    return false;
}

// Digit confined to the cells of unit `inside` that also lie in unit
// `line`: remove it from the rest of `line`.
bool confine(pencil* b, int inside, int line, std::uint16_t bit) {
    bool any = false;
    // Membership is checked by scanning inside's nine cells, so inside and line may be any two
    // units.
    for (int p : units().cells[line]) {
        bool in = false;
        for (int q : units().cells[inside]) {
            in |= q == p;
        }
        if (!in) {
            any |= remove(b, p, bit);
        }
    }
    return any;
}

// Pointing: a digit in a box lies on one row or column only.
bool pointing(pencil* b) {
    for (int box = 18; box < 27; ++box) {
        for (int d = 0; d < 9; ++d) {
            const std::uint16_t bit = static_cast<std::uint16_t>(1u << d);
            int rows = 0, cols = 0, n = 0, p0 = 0;
            for (int p : units().cells[box]) {
                if (b->cand[p] & bit) {
                    rows |= 1 << row_of(p);
                    cols |= 1 << col_of(p);
                    p0 = p;
                    ++n;
                }
            }
            // With one place the digit is a hidden single, not a pointing pattern.
            if (n < 2) {
                continue;
            }
            // At least two places cannot lie in one row and one column at once, so at most one of
            // the two tests can hold; p0 is any of the places, all sharing that row or column.
            if (bits(static_cast<unsigned>(rows)) == 1 && confine(b, box, row_of(p0), bit)) {
                return true;
            }
            if (bits(static_cast<unsigned>(cols)) == 1 && confine(b, box, 9 + col_of(p0), bit)) {
                return true;
            }
        }
    }
    return false;
}

// Claiming: a digit in a row or column lies in one box only.
bool claiming(pencil* b) {
    // Rows and columns only; the box holding the digit's places is unit 18 + box_of.
    for (int line = 0; line < 18; ++line) {
        for (int d = 0; d < 9; ++d) {
            const std::uint16_t bit = static_cast<std::uint16_t>(1u << d);
            int boxes = 0, n = 0, p0 = 0;
            for (int p : units().cells[line]) {
                if (b->cand[p] & bit) {
                    boxes |= 1 << box_of(p);
                    p0 = p;
                    ++n;
                }
            }
            // confine here removes the digit from the box cells outside this row or column.
            if (n >= 2 && bits(static_cast<unsigned>(boxes)) == 1 &&
                confine(b, line, 18 + box_of(p0), bit)) {
                return true;
            }
        }
    }
    return false;
}

// Calls f(mask) for every k-subset of the set bits of `from` (9 bits).
template <typename F> bool subsets(unsigned from, int k, F f) {
    int items[9], n = 0;
    // Clearing the lowest set bit each pass lists the bit positions in ascending order.
    for (unsigned m = from; m != 0; m &= m - 1) {
        items[n++] = std::countr_zero(m);
    }
    if (n < k) {
        return false;
    }
    // idx holds at most four positions, so k must be 1 to 4.
    int idx[4];
    for (int i = 0; i < k; ++i) {
        idx[i] = i;
    }
    for (;;) {
        unsigned mask = 0;
        for (int i = 0; i < k; ++i) {
            mask |= 1u << items[idx[i]];
        }
        if (f(mask)) {
            return true;
        }
        // Standard next combination: find the rightmost index not yet at its highest value, bump
        // it and reset those after it; for n = 4, k = 2 the order is
        // {0,1},{0,2},{0,3},{1,2},{1,3},{2,3}.
        int i = k - 1;
        while (i >= 0 && idx[i] == n - k + i) {
            --i;
        }
        // Every k-subset was tried and f never returned true.
        if (i < 0) {
            return false;
        }
        ++idx[i];
        for (int j = i + 1; j < k; ++j) {
            idx[j] = idx[j - 1] + 1;
        }
    }
}

// k cells of a unit whose candidates together are k digits: those digits
// leave the unit's other cells.
bool naked_subset(pencil* b, int k) {
    for (int u = 0; u < 27; ++u) {
        const auto& cells = units().cells[u];
        unsigned pool = 0;
        int open = 0;
        for (int i = 0; i < 9; ++i) {
            // Only cells with two to k candidates can join a naked set of size k; open counts
            // every cell not yet placed.
            const int n = bits(b->cand[cells[i]]);
            open += n > 0;
            if (n >= 2 && n <= k) {
                pool |= 1u << i;
            }
        }
        // With k or fewer open cells, any naked set would cover the whole unit and leave nothing
        // to remove from.
        if (open <= k) {
            continue;
        }
        const bool found = subsets(pool, k, [&](unsigned chosen) {
            std::uint16_t digits = 0;
            for (int i = 0; i < 9; ++i) {
                if (chosen & (1u << i)) {
                    digits |= b->cand[cells[i]];
                }
            }
            // The union of k cells must be exactly k digits; a larger union is no naked set.
            if (bits(digits) != k) {
                return false;
            }
            bool any = false;
            for (int i = 0; i < 9; ++i) {
                if (!(chosen & (1u << i))) {
                    any |= remove(b, cells[i], digits);
                }
            }
            // A set that removes nothing is not progress, so the search moves on to the next
            // subset.
            return any;
        });
        if (found) {
            return true;
        }
    }
    return false;
}

// k digits of a unit that fit only in the same k cells: those cells hold
// nothing else.
bool hidden_subset(pencil* b, int k) {
    for (int u = 0; u < 27; ++u) {
        const auto& cells = units().cells[u];
        unsigned where[9];
        unsigned pool = 0;
        int open = 0;
        for (int d = 0; d < 9; ++d) {
            where[d] = places(b, u, static_cast<std::uint16_t>(1u << d));
            const int n = bits(where[d]);
            open += n > 0;
            if (n >= 2 && n <= k) {
                pool |= 1u << d;
            }
        }
        // Here open counts digits still unplaced in the unit; with k or fewer of them, the set's
        // cells would hold only those digits already.
        if (open <= k) {
            continue;
        }
        const bool found = subsets(pool, k, [&](unsigned digits) {
            unsigned at = 0;
            for (int d = 0; d < 9; ++d) {
                if (digits & (1u << d)) {
                    at |= where[d];
                }
            }
            if (bits(at) != k) {
                return false;
            }
            bool any = false;
            for (int i = 0; i < 9; ++i) {
                if (at & (1u << i)) {
                    // Everything except the k digits leaves the k cells that hold them.
                    any |= remove(b, cells[i], static_cast<std::uint16_t>(ALL & ~digits));
                }
            }
            return any;
        });
        if (found) {
            return true;
        }
    }
    return false;
}

// X-wing (k = 2) and swordfish (k = 3): k rows whose places for a digit lie
// in k columns rule it out of those columns elsewhere; likewise with rows
// and columns swapped.
bool fish(pencil* b, int k) {
    for (int d = 0; d < 9; ++d) {
        const std::uint16_t bit = static_cast<std::uint16_t>(1u << d);
        for (int base = 0; base < 18; base += 9) {
            // base 0 means rows as base lines with columns as covers (units 9 + j); base 9 means
            // columns as base lines with rows as covers (units 0 + j).
            const int cover = 9 - base; // the other kind of line
            unsigned where[9];
            unsigned pool = 0;
            for (int i = 0; i < 9; ++i) {
                where[i] = places(b, base + i, bit);
                const int n = bits(where[i]);
                // Bit j of where[i] is cell j of base line i, which lies on cover line j.
                if (n >= 2 && n <= k) {
                    pool |= 1u << i;
                }
            }
            const bool found = subsets(pool, k, [&](unsigned lines) {
                unsigned across = 0;
                for (int i = 0; i < 9; ++i) {
                    if (lines & (1u << i)) {
                        across |= where[i];
                    }
                }
                // k base lines whose places fall in exactly k cover lines form the fish, e.g. rows
                // 2 and 6 with places only in columns 3 and 7.
                if (bits(across) != k) {
                    return false;
                }
                bool any = false;
                for (int j = 0; j < 9; ++j) {
                    if (!(across & (1u << j))) {
                        continue;
                    }
                    // Cell i of the covering line j lies on base line i.
                    for (int i = 0; i < 9; ++i) {
                        if (!(lines & (1u << i))) {
                            any |= remove(b, units().cells[cover + j][i], bit);
                        }
                    }
                }
                return any;
            });
            if (found) {
                return true;
            }
        }
    }
    return false;
}

// XY-wing: a pivot {x,y} sees pincers {x,z} and {y,z}; whichever the pivot
// holds, one pincer is z, so z leaves every cell that sees both pincers.
bool xy_wing(pencil* b) {
    for (int p = 0; p < 81; ++p) {
        const std::uint16_t pivot = b->cand[p];
        if (bits(pivot) != 2) {
            continue;
        }
        for (int a : units().peers[p]) {
            const std::uint16_t ca = b->cand[a];
            // A pincer must be bivalue and share exactly one digit with the pivot.
            if (bits(ca) != 2 || bits(ca & pivot) != 1) {
                continue;
            }
            const std::uint16_t z = ca & static_cast<std::uint16_t>(~pivot);
            // For pivot {1,2} and pincer a = {1,3}: z = {3} and the other pincer must be exactly
            // {2,3}.
            const std::uint16_t want = static_cast<std::uint16_t>((pivot & ~ca) | z);
            for (int c : units().peers[p]) {
                if (c == a || b->cand[c] != want || sees(a, c)) {
                    continue;
                }
                bool any = false;
                for (int q = 0; q < 81; ++q) {
                    // sees() is false for q equal to a or c, so the pincers themselves keep z.
                    if (q != p && sees(q, a) && sees(q, c)) {
                        any |= remove(b, q, z);
                    }
                }
                if (any) {
                    return true;
                }
            }
        }
    }
    return false;
}

bool solved(const pencil* b) {
    for (int p = 0; p < 81; ++p) {
        if (b->value[p] == 0) {
            return false;
        }
    }
    return true;
}

} // namespace

const char* level_name(level l) {
    static const char* const names[] = {"easy", "medium", "hard", "expert"};
    // The array order matches the level enum.
    return names[static_cast<int>(l)];
}

bool parse_level(const char* name, level* out) {
    for (int i = 0; i < 4; ++i) {
        // Matching is exact and case-sensitive; out is left untouched when nothing matches.
        if (std::strcmp(name, level_name(static_cast<level>(i))) == 0) {
            *out = static_cast<level>(i);
            return true;
        }
    }
    return false;
}

const char* technique_name(technique t) {
    static const char* const names[] = {
        "naked single", "hidden single", "pointing",      "claiming",  "naked pair",
        "hidden pair",  "naked triple",  "hidden triple", "x-wing",    "xy-wing",
        "naked quad",   "hidden quad",   "swordfish",     "needs more"};
    // The array has one name per enum value, count included as "needs more".
    return names[static_cast<int>(t)];
}

level technique_level(technique t) {
    switch (t) {
    case technique::naked_single:
    case technique::hidden_single:
        return level::easy;
    case technique::pointing:
    case technique::claiming:
    case technique::naked_pair:
    case technique::hidden_pair:
        return level::medium;
    case technique::count:
        return level::expert;
    // Triples, both fishes, xy-wing and quads all rate hard.
    default:
        return level::hard;
    }
}

pencil pencil_from(const grid& g) {
    pencil b;
    // Every cell starts empty with all nine candidates, so a given's peers lose its digit however
    // the givens are ordered.
    for (int p = 0; p < 81; ++p) {
        b.value[p] = 0;
        b.cand[p] = ALL;
    }
    for (int p = 0; p < 81; ++p) {
        if (g[p] != 0) {
            place(&b, p, g[p]);
        }
    }
    return b;
}

bool apply_technique(pencil* b, technique t) {
    switch (t) {
    case technique::naked_single:
        return naked_single(b);
    case technique::hidden_single:
        return hidden_single(b);
    case technique::pointing:
        return pointing(b);
    case technique::claiming:
        return claiming(b);
    case technique::naked_pair:
        return naked_subset(b, 2);
    case technique::hidden_pair:
        return hidden_subset(b, 2);
    case technique::naked_triple:
        return naked_subset(b, 3);
    case technique::hidden_triple:
        return hidden_subset(b, 3);
    case technique::x_wing:
        return fish(b, 2);
    case technique::xy_wing:
        return xy_wing(b);
    case technique::naked_quad:
        return naked_subset(b, 4);
    case technique::hidden_quad:
        return hidden_subset(b, 4);
    case technique::swordfish:
        return fish(b, 3);
    // count is the stuck marker, not a technique, so it finds nothing.
    case technique::count:
        break;
    }
    return false;
}

rating rate(const grid& g, grid* filled) {
    pencil b = pencil_from(g);
    // A grid already full never enters the loop and rates easy with naked single.
    rating r{level::easy, technique::naked_single};
    while (!solved(&b)) {
        int t = 0;
        // Each round restarts at the simplest technique; t reaches count only when all thirteen
        // fail.
        while (t < static_cast<int>(technique::count) &&
               !apply_technique(&b, static_cast<technique>(t))) {
            ++t;
        }
        const technique used = static_cast<technique>(t);
        // Level decides first, then enum order within a level, e.g. a puzzle needing a naked pair
        // and a hidden pair rates medium with hidden pair; count sorts above everything as expert.
        if (technique_level(used) > r.lvl || (technique_level(used) == r.lvl && used > r.hardest)) {
            r = {technique_level(used), used};
        }
        // No technique applies, so the loop would repeat forever without this stop.
        if (used == technique::count) {
            break;
        }
    }
    // Cells left unsolved copy their value of 0.
    if (filled != nullptr) {
        for (int p = 0; p < 81; ++p) {
            (*filled)[p] = b.value[p];
        }
    }
    return r;
}

} // namespace lev
