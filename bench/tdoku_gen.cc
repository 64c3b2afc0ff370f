// A generator driver for the tdoku yardstick, built by bench/lev.sh against
// tdoku's public library calls only. Puzzles are printed one a line.
//   tdoku_gen scratch N   random puzzles, each constrained from an empty
//                         grid until unique, then minimised
//   tdoku_gen pool N      N puzzles made from a pool of 50: drop a clue of
//                         a pool puzzle, constrain and minimise again, and
//                         keep the result in the pool when it needs more
//                         guesses than the pool's easiest
//   tdoku_gen hard N      the pool method run for 20 N steps on a pool of N,
//                         printing the pool: hard puzzles
#include "tdoku.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::mt19937 rng{12345};

std::string scratch() {
    std::string p(81, '.');
    TdokuConstrain(false, p.data());
    TdokuMinimize(false, false, p.data());
    return p;
}

std::size_t guesses(const std::string& p) {
    char sol[82];
    std::size_t g = 0;
    TdokuSolverDpllTriadSimd(p.c_str(), 2, 0, sol, &g);
    return g;
}

struct entry {
    std::string p;
    std::size_t score;
};

// One pool step; returns the new puzzle.
std::string step(std::vector<entry>* pool) {
    entry& from = (*pool)[rng() % pool->size()];
    std::string p = from.p;
    std::vector<int> clues;
    for (int i = 0; i < 81; ++i) {
        if (p[i] != '.') {
            clues.push_back(i);
        }
    }
    p[clues[rng() % clues.size()]] = '.';
    TdokuConstrain(false, p.data());
    TdokuMinimize(false, false, p.data());
    const std::size_t s = guesses(p);
    auto easiest = std::min_element(pool->begin(), pool->end(), [](const entry& a, const entry& b) {
        return a.score < b.score;
    });
    if (s > easiest->score) {
        *easiest = {p, s};
    }
    return p;
}

std::vector<entry> seed_pool(int n) {
    std::vector<entry> pool;
    for (int i = 0; i < n; ++i) {
        std::string p = scratch();
        pool.push_back({p, guesses(p)});
    }
    return pool;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tdoku_gen scratch|pool|hard N\n");
        return 2;
    }
    const int n = std::atoi(argv[2]);
    std::string out;
    if (std::strcmp(argv[1], "scratch") == 0) {
        for (int i = 0; i < n; ++i) {
            out += scratch() + '\n';
        }
    } else if (std::strcmp(argv[1], "pool") == 0) {
        std::vector<entry> pool = seed_pool(50);
        for (int i = 0; i < n; ++i) {
            out += step(&pool) + '\n';
        }
    } else if (std::strcmp(argv[1], "hard") == 0) {
        std::vector<entry> pool = seed_pool(n);
        for (int i = 0; i < 20 * n; ++i) {
            step(&pool);
        }
        for (const entry& e : pool) {
            out += e.p + '\n';
        }
    } else {
        return 2;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
