// Unit tables, text lines and packed records of the puzzle library tool.
#include "grid.h"

namespace lev {

namespace {

// Unit i is row i, unit 9+i column i, and unit 18+i box i. For the box of i=4 and j=5: (1*3+1)*9 +
// 1*3 + 2 = 41, which is row 4, column 5, inside the centre box.
constexpr unit_tables build_tables() {
    unit_tables t{};
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) {
            t.cells[i][j] = static_cast<std::uint8_t>(i * 9 + j);
            t.cells[9 + i][j] = static_cast<std::uint8_t>(j * 9 + i);
            t.cells[18 + i][j] =
                static_cast<std::uint8_t>((i / 3 * 3 + j / 3) * 9 + i % 3 * 3 + j % 3);
        }
    }
    for (int p = 0; p < 81; ++p) {
        // Box number for p=41: 41/27*3 = 3, and 41%9/3 = 1, giving box 4.
        const int r = p / 9, c = p % 9, b = p / 27 * 3 + p % 9 / 3;
        t.units_of[p] = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(9 + c),
                         static_cast<std::uint8_t>(18 + b)};
        // Every cell has exactly 20 peers (8 in its row, 8 in its column, 4 more in its box), so n
        // fills the peers array exactly.
        int n = 0;
        for (int q = 0; q < 81; ++q) {
            if (q != p && (q / 9 == r || q % 9 == c || q / 27 * 3 + q % 9 / 3 == b)) {
                t.peers[p][n++] = static_cast<std::uint8_t>(q);
            }
        }
    }
    return t;
}

// Being constexpr, the tables are complete before any code runs, so units() can be called from
// anywhere.
constexpr unit_tables TABLES = build_tables();

} // namespace

const unit_tables& units() {
    return TABLES;
}

bool parse_line(std::string_view line, grid* out, std::string* why) {
    // Stripping the '\r' lets lines from files with CRLF endings parse.
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (line.size() != 81) {
        *why = "expected 81 characters, found " + std::to_string(line.size());
        return false;
    }
    // One pass without branches on the characters; the slow search for
    // the culprit only runs on a bad line.
    unsigned char bad = 0;
    for (int p = 0; p < 81; ++p) {
        const unsigned char ch = static_cast<unsigned char>(line[p]);
        // The subtraction wraps for characters below '0', so v > 9 catches characters on both
        // sides of the digits. '.' also gives v > 9, hence the separate test for it. '0' gives 0,
        // an empty cell.
        const unsigned char v = static_cast<unsigned char>(ch - '0');
        bad |= static_cast<unsigned char>((v > 9) & (ch != '.'));
        (*out)[p] = v <= 9 ? v : 0;
    }
    if (bad) {
        // This loop must stop inside the line, since a set bad flag means at least one of the 81
        // characters lies outside '.' and '0'-'9'.
        int p = 0;
        while (line[p] == '.' || (line[p] >= '0' && line[p] <= '9')) {
            ++p;
        }
        *why = "character " + std::to_string(p + 1) + " is not 1-9, 0 or '.'";
        return false;
    }
    return true;
}

std::string format_line(const grid& g) {
    std::string s(81, '.');
    for (int p = 0; p < 81; ++p) {
        if (g[p] != 0) {
            s[p] = static_cast<char>('0' + g[p]);
        }
    }
    return s;
}

record pack_record(const grid& g) {
    record r{};
    for (int p = 0; p < 81; ++p) {
        // Cell 80 is even, so it takes the high nibble of byte 40 and the low nibble stays 0.
        const std::uint8_t v = g[p] & 0x0F;
        r[p / 2] |= static_cast<std::uint8_t>(p % 2 == 0 ? v << 4 : v);
    }
    return r;
}

grid unpack_record(const record& r) {
    grid g{};
    for (int p = 0; p < 81; ++p) {
        const int v = p % 2 == 0 ? r[p / 2] >> 4 : r[p / 2] & 0x0F;
        g[p] = static_cast<std::uint8_t>(v <= 9 ? v : 0);
    }
    return g;
}

// Rows are checked first, then columns, then boxes, and the first repeat found is reported. For
// example, u = 11 gives "column 3".
std::string broken_rule(const grid& g) {
    static const char* const kinds[3] = {"row", "column", "box"};
    for (int u = 0; u < 27; ++u) {
        int seen = 0;
        for (int p : TABLES.cells[u]) {
            const int d = g[p];
            if (d == 0) {
                continue;
            }
            if (seen & (1 << d)) {
                return std::string(kinds[u / 9]) + " " + std::to_string(u % 9 + 1) + " has two " +
                       std::to_string(d) + "s";
            }
            seen |= 1 << d;
        }
    }
    return {};
}

} // namespace lev
