// The puzzle as the library tool sees it: 81 digits in row order (0 for an
// empty cell), the units that constrain them, and the two ways puzzles
// travel: 81-character text lines and 41-byte library records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/library.h"

namespace lev {

// Cell p = row * 9 + column; 0 is empty, 1 to 9 a digit.
using grid = std::array<std::uint8_t, 81>;

using record = std::array<std::uint8_t, LIBRARY_RECORD_SIZE>;

// The 27 units (rows 0-8, columns 9-17, boxes 18-26) and each cell's three
// units and 20 peers. Built once at compile time.
struct unit_tables {
    std::array<std::array<std::uint8_t, 9>, 27> cells;
    std::array<std::array<std::uint8_t, 3>, 81> units_of;
    std::array<std::array<std::uint8_t, 20>, 81> peers;
};
const unit_tables& units();

inline int row_of(int p) {
    return p / 9;
}
inline int col_of(int p) {
    return p % 9;
}
inline int box_of(int p) {
    return p / 27 * 3 + p % 9 / 3;
}

// Parses one text line (without its newline; a trailing '\r' is allowed).
// On failure returns false and leaves a short reason in *why.
bool parse_line(std::string_view line, grid* out, std::string* why);

// 81 characters, '.' for empty.
std::string format_line(const grid& g);

// Row order, two cells a byte, high nibble first; the low nibble of byte 40
// is written as 0 and ignored when read. Nibbles 10 to 15 read as empty.
record pack_record(const grid& g);
grid unpack_record(const record& r);

// The first rule the givens break, e.g. "row 3 has two 5s" (rows, columns
// and boxes counted from 1), or an empty string when they break none.
std::string broken_rule(const grid& g);

} // namespace lev
