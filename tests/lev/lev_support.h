// Helpers shared by the puzzle library tool's tests: scratch directories,
// whole files, and a known full grid.
#pragma once

#include "grid.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lev_test {

// A fresh directory, removed with everything in it when the object goes.
using scratch_dir = temp_dir;

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The pattern grid: row r is 1..9 shifted by 3r + r/3, a valid solution.
inline lev::grid pattern_grid() {
    lev::grid g{};
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            g[r * 9 + c] = static_cast<std::uint8_t>((r * 3 + r / 3 + c) % 9 + 1);
        }
    }
    return g;
}

// True when g is a complete grid that breaks no rule.
inline bool valid_solution(const lev::grid& g) {
    for (int u = 0; u < 27; ++u) {
        int seen = 0;
        for (int p : lev::units().cells[u]) {
            if (g[p] < 1 || g[p] > 9) {
                return false;
            }
            seen |= 1 << g[p];
        }
        if (seen != 0x3FE) {
            return false;
        }
    }
    return true;
}

inline lev::grid from_text(const char* text) {
    lev::grid g{};
    std::string why;
    lev::parse_line(text, &g, &why);
    return g;
}

} // namespace lev_test
