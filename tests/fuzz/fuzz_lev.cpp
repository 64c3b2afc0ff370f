// Fuzz target: the puzzle files ninegrid-lev reads, and the solver and the
// rater behind its check, solve and rate commands.
//
// The input is read twice, once as a text file and once as a library
// (.lev). The target knows by itself which files are good and what puzzles
// they hold. For the first puzzles of a good file the solver's answer is
// checked: a solution is a full grid that keeps the givens and breaks no
// rule, givens that break a rule have none, and the rater of a proper puzzle
// places only the solution's digits. Both files are written back through
// the tool's writer and must read back the same, leaving no other file.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "files.h"
#include "fuzz_support.h"
#include "grid.h"
#include "rater.h"
#include "solver.h"

namespace {

constexpr size_t PUZZLES_SOLVED = 12;

// Text: lines split at '\n' (a last line may lack it), each 81 characters of
// 0-9 or '.' after one trailing '\r' is dropped. An empty file is bad.
bool text_puzzles(std::string_view bytes, std::vector<lev::grid>* out) {
    if (bytes.empty()) {
        return false;
    }
    while (!bytes.empty()) {
        size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.size() != 81) {
            return false;
        }
        lev::grid g{};
        for (size_t p = 0; p < 81; ++p) {
            char c = line[p];
            if (c != '.' && (c < '0' || c > '9')) {
                return false;
            }
            g[p] = c == '.' ? 0 : static_cast<uint8_t>(c - '0');
        }
        out->push_back(g);
    }
    return true;
}

// Library: whole records; nibbles above 9 are empty cells.
bool library_puzzles(std::string_view bytes, std::vector<lev::grid>* out) {
    if (bytes.empty() || bytes.size() % LIBRARY_RECORD_SIZE != 0) {
        return false;
    }
    for (size_t at = 0; at < bytes.size(); at += LIBRARY_RECORD_SIZE) {
        lev::grid g{};
        for (size_t p = 0; p < 81; ++p) {
            uint8_t byte = static_cast<uint8_t>(bytes[at + p / 2]);
            uint8_t nibble = p % 2 == 0 ? byte >> 4 : byte & 0x0F;
            g[p] = nibble <= 9 ? nibble : 0;
        }
        out->push_back(g);
    }
    return true;
}

bool breaks_no_rule(const lev::grid& g) {
    for (int unit = 0; unit < 27; ++unit) {
        unsigned seen = 0;
        for (int i = 0; i < 9; ++i) {
            int p = unit < 9    ? unit * 9 + i
                    : unit < 18 ? i * 9 + (unit - 9)
                                : ((unit - 18) / 3 * 3 + i / 3) * 9 + (unit - 18) % 3 * 3 + i % 3;
            if (g[p] != 0) {
                if (seen & (1u << g[p])) {
                    return false;
                }
                seen |= 1u << g[p];
            }
        }
    }
    return true;
}

void check_solver(const lev::grid& puzzle) {
    lev::grid solution{};
    int count = lev::count_solutions(puzzle, 2, &solution);
    fuzz_check(count >= 0 && count <= 2, "the solver counts up to its limit");
    lev::grid portable{};
    fuzz_check(lev::count_solutions_portable(puzzle, 2, &portable) == count &&
                   (count == 0 || portable == solution),
               "the solver's portable build gives the same answer");
    bool legal = breaks_no_rule(puzzle);
    fuzz_check(lev::broken_rule(puzzle).empty() == legal,
               "a broken rule is named when there is one");
    if (!legal) {
        fuzz_check(count == 0, "givens that break a rule have no solution");
        return;
    }
    if (count == 0) {
        return;
    }
    for (int p = 0; p < 81; ++p) {
        fuzz_check(solution[p] >= 1 && solution[p] <= 9, "a solution fills every cell");
        fuzz_check(puzzle[p] == 0 || solution[p] == puzzle[p], "a solution keeps the givens");
    }
    fuzz_check(breaks_no_rule(solution), "a solution breaks no rule");
    fuzz_check(lev::count_solutions(solution, 2) == 1, "a solution is its own only solution");
    if (count == 1) {
        lev::grid filled{};
        lev::rate(puzzle, &filled);
        for (int p = 0; p < 81; ++p) {
            fuzz_check(filled[p] == 0 || filled[p] == solution[p],
                       "the rater places only the solution's digits");
        }
    }
}

void check_reader(const std::string& path, std::string_view bytes, bool library) {
    std::vector<lev::grid> expected;
    bool good = library ? library_puzzles(bytes, &expected) : text_puzzles(bytes, &expected);
    std::vector<lev::grid> puzzles;
    std::string error;
    bool read = lev::read_puzzles(path, &puzzles, &error);
    fuzz_check(read == good, "the reader takes exactly the good files");
    if (!read) {
        fuzz_check(puzzles.empty() && !error.empty(), "a bad file gives a message and no puzzle");
        return;
    }
    fuzz_check(puzzles == expected, "the reader gives the file's puzzles");
    for (size_t i = 0; i < puzzles.size() && i < PUZZLES_SOLVED; ++i) {
        check_solver(puzzles[i]);
    }

    const std::string copy = fuzz_scratch_file(library ? "copy.lev" : "copy.txt");
    std::string written = library ? lev::library_bytes(puzzles) : lev::text_lines(puzzles);
    fuzz_check(lev::write_file_atomically(copy, written, &error), "the writer writes");
    std::vector<lev::grid> again;
    fuzz_check(lev::read_puzzles(copy, &again, &error) && again == puzzles,
               "what the writer wrote reads back the same");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_scratch_clear();
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = fuzz_scratch_file("puzzles.txt");
    const std::string library = fuzz_scratch_file("puzzles.lev");
    fuzz_write_file(text, data, size);
    fuzz_write_file(library, data, size);

    check_reader(text, bytes, false);
    check_reader(library, bytes, true);
    for (const std::string& name : fuzz_scratch_names()) {
        fuzz_check(name == "puzzles.txt" || name == "puzzles.lev" || name == "copy.txt" ||
                       name == "copy.lev",
                   "reading and writing left no other file");
    }
    return 0;
}
