// ninegrid-lev: packs, unpacks, checks, solves, rates and generates puzzle
// libraries. Exit status 0 on success, 1 on bad input or when a puzzle is
// not proper, 2 for a bad command line.
#include "files.h"
#include "generator.h"
#include "rater.h"
#include "solver.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace lev;

const char USAGE[] =
    "usage: ninegrid-lev pack IN.txt OUT.lev\n"
    "       ninegrid-lev unpack IN.lev\n"
    "       ninegrid-lev check FILE [--rate]\n"
    "       ninegrid-lev solve FILE\n"
    "       ninegrid-lev rate FILE\n"
    "       ninegrid-lev generate N [--difficulty easy|medium|hard|expert|any] [--seed S]\n"
    "                              [-o OUT.lev|OUT.txt]\n"
    "Files named *.lev are libraries of 41-byte records; any other file is text, one\n"
    "puzzle a line: 81 characters, row by row, 1-9 given, 0 or . empty.\n";

int usage() {
    std::fputs(USAGE, stderr);
    return 2;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "ninegrid-lev: %s\n", message.c_str());
    return 1;
}

bool load(const char* path, std::vector<grid>* puzzles, int* status) {
    std::string error;
    if (!read_puzzles(path, puzzles, &error)) {
        *status = fail(error);
        return false;
    }
    return true;
}

void put(const std::string& s) {
    std::fwrite(s.data(), 1, s.size(), stdout);
}

// Whether a puzzle is proper, and why not.
enum class verdict { proper, broken, unsolvable, several };

verdict judge(const grid& g, std::string* rule, grid* solution) {
    // Givens that break a rule also leave no solution, so only then is the
    // rule looked for.
    const int n = count_solutions(g, 2, solution);
    if (n == 0) {
        *rule = broken_rule(g);
        if (!rule->empty()) {
            return verdict::broken;
        }
    }
    return n == 0 ? verdict::unsolvable : n == 1 ? verdict::proper : verdict::several;
}

std::string describe(verdict v, const std::string& rule) {
    switch (v) {
    case verdict::proper:
        return "proper";
    case verdict::broken:
        return "broken (" + rule + ")";
    case verdict::unsolvable:
        return "no solution";
    case verdict::several:
        return "several solutions";
    }
    return {};
}

struct tally {
    long counts[4] = {};
    long levels[4] = {};

    std::string summary(std::size_t total, bool rated) const {
        std::string s = std::to_string(total) + (total == 1 ? " puzzle: " : " puzzles: ") +
                        std::to_string(counts[0]) + " proper";
        if (rated) {
            s += " (";
            for (int i = 0; i < 4; ++i) {
                s += (i ? ", " : "") + std::string(level_name(static_cast<level>(i))) + " " +
                     std::to_string(levels[i]);
            }
            s += ")";
        }
        s += ", " + std::to_string(counts[1]) + " broken, " + std::to_string(counts[2]) +
             " without solution, " + std::to_string(counts[3]) + " with several solutions\n";
        return s;
    }
};

int cmd_pack(int argc, char** argv) {
    if (argc != 2) {
        return usage();
    }
    std::vector<grid> puzzles;
    int status;
    if (!load(argv[0], &puzzles, &status)) {
        return status;
    }
    std::string error;
    if (!write_file_atomically(argv[1], library_bytes(puzzles), &error)) {
        return fail(error);
    }
    return 0;
}

int cmd_unpack(int argc, char** argv) {
    if (argc != 1) {
        return usage();
    }
    std::vector<grid> puzzles;
    int status;
    if (!load(argv[0], &puzzles, &status)) {
        return status;
    }
    put(text_lines(puzzles));
    return 0;
}

// check (with_rate or not) and rate (only_rate) share the walk.
int cmd_check(int argc, char** argv, bool only_rate) {
    bool with_rate = only_rate;
    const char* path = nullptr;
    for (int i = 0; i < argc; ++i) {
        if (!only_rate && std::strcmp(argv[i], "--rate") == 0) {
            with_rate = true;
        } else if (path == nullptr && argv[i][0] != '-') {
            path = argv[i];
        } else {
            return usage();
        }
    }
    if (path == nullptr) {
        return usage();
    }
    std::vector<grid> puzzles;
    int status;
    if (!load(path, &puzzles, &status)) {
        return status;
    }
    tally t;
    std::string out;
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        std::string rule;
        const verdict v = judge(puzzles[i], &rule, nullptr);
        ++t.counts[static_cast<int>(v)];
        out += "puzzle ";
        out += std::to_string(i + 1);
        out += ": ";
        if (only_rate && v != verdict::proper) {
            out += describe(v, rule) + ", not rated\n";
        } else if (only_rate) {
            const rating r = rate(puzzles[i]);
            ++t.levels[static_cast<int>(r.lvl)];
            out += std::string(level_name(r.lvl)) + " (" + technique_name(r.hardest) + ")\n";
        } else if (v == verdict::proper) {
            out += "proper";
            if (with_rate) {
                const rating r = rate(puzzles[i]);
                ++t.levels[static_cast<int>(r.lvl)];
                out += ", ";
                out += level_name(r.lvl);
            }
            out += '\n';
        } else {
            out += describe(v, rule);
            out += '\n';
        }
        if (out.size() > 60000) {
            put(out);
            out.clear();
        }
    }
    out += t.summary(puzzles.size(), with_rate);
    put(out);
    return t.counts[0] == static_cast<long>(puzzles.size()) ? 0 : 1;
}

int cmd_solve(int argc, char** argv) {
    if (argc != 1) {
        return usage();
    }
    std::vector<grid> puzzles;
    int status;
    if (!load(argv[0], &puzzles, &status)) {
        return status;
    }
    std::string out;
    bool all = true;
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        std::string rule;
        grid solution;
        const verdict v = judge(puzzles[i], &rule, &solution);
        if (v == verdict::proper) {
            out += format_line(solution) + '\n';
        } else {
            all = false;
            out += "puzzle " + std::to_string(i + 1) + ": " + describe(v, rule) + '\n';
        }
    }
    put(out);
    return all ? 0 : 1;
}

bool parse_number(const char* s, unsigned long long max, unsigned long long* out) {
    if (*s < '0' || *s > '9') {
        return false;
    }
    char* end;
    errno = 0;
    const unsigned long long v = std::strtoull(s, &end, 10);
    if (*end != '\0' || errno != 0 || v > max) {
        return false;
    }
    *out = v;
    return true;
}

int cmd_generate(int argc, char** argv) {
    unsigned long long count = 0, seed = 0;
    bool have_count = false, have_seed = false;
    level want_level = level::easy;
    const level* want = nullptr;
    const char* out_path = nullptr;
    for (int i = 0; i < argc; ++i) {
        const char* a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(a, "--difficulty") == 0 && value != nullptr) {
            if (std::strcmp(value, "any") == 0) {
                want = nullptr;
            } else if (parse_level(value, &want_level)) {
                want = &want_level;
            } else {
                return fail(std::string("unknown difficulty: ") + value);
            }
            ++i;
        } else if (std::strcmp(a, "--seed") == 0 && value != nullptr) {
            if (!parse_number(value, ~0ull, &seed)) {
                return fail(std::string("bad seed: ") + value);
            }
            have_seed = true;
            ++i;
        } else if (std::strcmp(a, "-o") == 0 && value != nullptr) {
            out_path = value;
            ++i;
        } else if (!have_count && parse_number(a, 100000000ull, &count) && count > 0) {
            have_count = true;
        } else {
            return usage();
        }
    }
    if (!have_count) {
        return usage();
    }
    if (!have_seed) {
        seed = static_cast<unsigned long long>(
            std::chrono::system_clock::now().time_since_epoch().count());
        std::fprintf(stderr, "ninegrid-lev: seed %llu\n", seed);
    }
    prng rng(seed);
    const bool progress = isatty(2) != 0;
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    bool shown = false;
    long tries = 0;
    std::vector<grid> puzzles;
    std::string streamed;
    for (unsigned long long i = 0; i < count; ++i) {
        const grid g = generate_puzzle(&rng, want, nullptr, &tries);
        if (out_path == nullptr) {
            streamed += format_line(g) + '\n';
            if (streamed.size() > 60000) {
                put(streamed);
                streamed.clear();
            }
        } else {
            puzzles.push_back(g);
        }
        const auto now = std::chrono::steady_clock::now();
        if (progress && now - start > std::chrono::seconds(1) &&
            now - last > std::chrono::milliseconds(250)) {
            last = now;
            shown = true;
            std::fprintf(stderr, "\rgenerated %llu of %llu (%ld grids tried)", i + 1, count, tries);
        }
    }
    if (shown) {
        std::fprintf(stderr, "\r%60s\r", "");
    }
    if (out_path == nullptr) {
        put(streamed);
        return 0;
    }
    std::string error;
    const std::string bytes =
        is_library_path(out_path) ? library_bytes(puzzles) : text_lines(puzzles);
    if (!write_file_atomically(out_path, bytes, &error)) {
        return fail(error);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    const std::string cmd = argv[1];
    if (cmd == "-h" || cmd == "--help" || cmd == "help") {
        std::fputs(USAGE, stdout);
        return 0;
    }
    argc -= 2;
    argv += 2;
    int status;
    if (cmd == "pack") {
        status = cmd_pack(argc, argv);
    } else if (cmd == "unpack") {
        status = cmd_unpack(argc, argv);
    } else if (cmd == "check") {
        status = cmd_check(argc, argv, false);
    } else if (cmd == "rate") {
        status = cmd_check(argc, argv, true);
    } else if (cmd == "solve") {
        status = cmd_solve(argc, argv);
    } else if (cmd == "generate") {
        status = cmd_generate(argc, argv);
    } else {
        return usage();
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        return fail("cannot write standard output");
    }
    return status;
}
