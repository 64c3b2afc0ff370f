// ninegrid-lev: packs, unpacks, checks, solves, rates and generates puzzle
// libraries. Exit status 0 on success, 1 on bad input or when a puzzle is
// not proper, 2 for a bad command line.
#include "files.h"
#include "generator.h"
#include "rater.h"
#include "solver.h"

#include "app/version.h"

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

// Printed to standard output for help, and to standard error with status 2 by usage().
const char USAGE[] =
    "usage: ninegrid-lev pack IN.txt OUT.lev\n"
    "       ninegrid-lev --help | --version\n"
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

// On failure the message has already been printed and *status holds 1, so a command just returns
// it.
bool load(const char* path, std::vector<grid>* puzzles, int* status) {
    std::string error;
    if (!read_puzzles(path, puzzles, &error)) {
        *status = fail(error);
        return false;
    }
    return true;
}

// Write errors are not checked here; main's final flush and ferror test catch them.
void put(const std::string& s) {
    std::fwrite(s.data(), 1, s.size(), stdout);
}

// Whether a puzzle is proper, and why not.
enum class verdict { proper, broken, unsolvable, several };

// A limit of 2 is enough to tell one solution from several. broken_rule runs only when there is no
// solution, because a broken puzzle never has one.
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
    // The verdict values in order, 0 to 3, index tally::counts.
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

// counts is indexed by verdict. levels is indexed by level and is filled only for proper puzzles
// that get rated.
struct tally {
    long counts[4] = {};
    long levels[4] = {};

    // Example: "3 puzzles: 2 proper, 0 broken, 1 without solution, 0 with several solutions". With
    // rating, the four level counts appear in parentheses after "proper".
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

// argv starts after the command name. The input may be text or a library, and the output is always
// library bytes, whatever its name.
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

// `check` tells proper puzzles from broken ones (and rates them with
// --rate); `rate` rates every proper puzzle.
enum class check_mode { check, rate };

// One puzzle's line of the report, counting it into t.
std::string check_line(const grid& puzzle, check_mode mode, bool with_rate, tally* t) {
    std::string rule;
    const verdict v = judge(puzzle, &rule, nullptr);
    ++t->counts[static_cast<int>(v)];
    // Puzzles that are not proper are never rated; in rate mode their line says so.
    if (v != verdict::proper) {
        return describe(v, rule) + (mode == check_mode::rate ? ", not rated\n" : "\n");
    }
    if (!with_rate) {
        return "proper\n";
    }
    const rating r = rate(puzzle);
    // Counted only when a rating is made, so the levels sum to counts[0] whenever with_rate is
    // set.
    ++t->levels[static_cast<int>(r.lvl)];
    if (mode == check_mode::rate) {
        return std::string(level_name(r.lvl)) + " (" + technique_name(r.hardest) + ")\n";
    }
    return std::string("proper, ") + level_name(r.lvl) + "\n";
}

int cmd_check(int argc, char** argv, check_mode mode) {
    bool with_rate = mode == check_mode::rate;
    const char* path = nullptr;
    for (int i = 0; i < argc; ++i) {
        // --rate is accepted only by check. Under rate it begins with '-' and so ends in usage().
        if (mode == check_mode::check && std::strcmp(argv[i], "--rate") == 0) {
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
        out +=
            "puzzle " + std::to_string(i + 1) + ": " + check_line(puzzles[i], mode, with_rate, &t);
        // Output goes out in chunks of about 60000 bytes, so memory stays bounded for large files.
        if (out.size() > 60000) {
            put(out);
            out.clear();
        }
    }
    out += t.summary(puzzles.size(), with_rate);
    put(out);
    // Status 1 when any puzzle is not proper. An input that loads always holds at least one
    // puzzle, because an empty file fails to load.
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
        // Each puzzle gives exactly one line, a solution or a numbered diagnosis, so output line i
        // belongs to puzzle i.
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

// The leading-digit test rejects what strtoull would otherwise accept: leading spaces, a sign, and
// the empty string. The checks after the call reject trailing characters, overflow (errno) and
// values above max.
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

struct generate_options {
    unsigned long long count = 0;
    unsigned long long seed = 0;
    bool have_seed = false;
    level want_level = level::easy;
    // When set, want points at want_level inside the same struct.
    const level* want = nullptr; // null: any difficulty
    const char* out_path = nullptr;
};

// Answers 0 when the arguments are good, else the exit status to end with.
int parse_generate(int argc, char** argv, generate_options* o) {
    // The count is the first bare number, from 1 to 100000000. A zero, a second number or an
    // unknown argument gives usage(). A bad difficulty or seed gives 1 from fail(). Either way the
    // status is non-zero.
    bool have_count = false;
    for (int i = 0; i < argc; ++i) {
        const char* a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(a, "--difficulty") == 0 && value != nullptr) {
            if (std::strcmp(value, "any") == 0) {
                o->want = nullptr;
            } else if (parse_level(value, &o->want_level)) {
                o->want = &o->want_level;
            } else {
                return fail(std::string("unknown difficulty: ") + value);
            }
            ++i;
        } else if (std::strcmp(a, "--seed") == 0 && value != nullptr) {
            if (!parse_number(value, ~0ull, &o->seed)) {
                return fail(std::string("bad seed: ") + value);
            }
            o->have_seed = true;
            ++i;
        } else if (std::strcmp(a, "-o") == 0 && value != nullptr) {
            o->out_path = value;
            ++i;
        } else if (!have_count && parse_number(a, 100000000ull, &o->count) && o->count > 0) {
            have_count = true;
        } else {
            return usage();
        }
    }
    return have_count ? 0 : usage();
}

// A progress line on a terminal, for runs that take more than a second.
struct progress_line {
    // Shown only when standard error is a terminal. It first appears after one second and then
    // updates at most every 250 ms.
    bool enabled = isatty(2) != 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last = start;
    bool shown = false;

    void update(unsigned long long done, unsigned long long count, long tries) {
        const auto now = std::chrono::steady_clock::now();
        if (enabled && now - start > std::chrono::seconds(1) &&
            now - last > std::chrono::milliseconds(250)) {
            last = now;
            shown = true;
            std::fprintf(stderr, "\rgenerated %llu of %llu (%ld grids tried)", done, count, tries);
        }
    }
    // Blanks the line with 60 spaces and returns the cursor to its start, but only if a progress
    // line was ever printed.
    ~progress_line() {
        if (shown) {
            std::fprintf(stderr, "\r%60s\r", "");
        }
    }
};

int cmd_generate(int argc, char** argv) {
    generate_options o;
    if (int status = parse_generate(argc, argv, &o); status != 0) {
        return status;
    }
    if (!o.have_seed) {
        // The seed taken from the clock is printed, so the same run can be repeated with --seed.
        o.seed = static_cast<unsigned long long>(
            std::chrono::system_clock::now().time_since_epoch().count());
        std::fprintf(stderr, "ninegrid-lev: seed %llu\n", o.seed);
    }
    prng rng(o.seed);
    long tries = 0;
    std::vector<grid> puzzles;
    std::string streamed;
    {
        progress_line progress;
        for (unsigned long long i = 0; i < o.count; ++i) {
            const grid g = generate_puzzle(&rng, o.want, nullptr, &tries);
            // With -o, every puzzle is kept until the end and then written in one go; otherwise
            // lines are streamed in chunks of about 60000 bytes.
            if (o.out_path != nullptr) {
                puzzles.push_back(g);
            } else if ((streamed += format_line(g) + '\n').size() > 60000) {
                put(streamed);
                streamed.clear();
            }
            progress.update(i + 1, o.count, tries);
        }
    }
    if (o.out_path == nullptr) {
        put(streamed);
        return 0;
    }
    std::string error;
    // The output format follows the name: a ".lev" name gives library records, any other name
    // gives text lines.
    const std::string bytes =
        is_library_path(o.out_path) ? library_bytes(puzzles) : text_lines(puzzles);
    if (!write_file_atomically(o.out_path, bytes, &error)) {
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
    if (cmd == "--version") {
        std::fputs("ninegrid-lev " NINEGRID_VERSION "\n", stdout);
        return 0;
    }
    // Skips the program name and the command, so each command sees only its own arguments.
    argc -= 2;
    argv += 2;
    int status;
    if (cmd == "pack") {
        status = cmd_pack(argc, argv);
    } else if (cmd == "unpack") {
        status = cmd_unpack(argc, argv);
    } else if (cmd == "check") {
        status = cmd_check(argc, argv, check_mode::check);
    } else if (cmd == "rate") {
        status = cmd_check(argc, argv, check_mode::rate);
    } else if (cmd == "solve") {
        status = cmd_solve(argc, argv);
    } else if (cmd == "generate") {
        status = cmd_generate(argc, argv);
    } else {
        return usage();
    }
    // Flushing here surfaces write errors from earlier put() calls. Such an error turns the exit
    // status into 1 even when the command itself succeeded.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        return fail("cannot write standard output");
    }
    return status;
}
