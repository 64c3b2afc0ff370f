// The ninegrid-lev command: statuses, messages and files, by running the
// built tool (NINEGRID_BUILD_DIR) on scratch files.
#include "lev_support.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

using namespace lev_test;

// Dots are empty cells. SOLVED is this puzzle's solution, as the solve test expects.
const std::string PROPER =
    "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
const std::string SOLVED =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
// Replacing the first two cells with "55" puts two 5s in row 1, which the tool reports as broken.
const std::string BROKEN = "55" + PROPER.substr(2);
// An all-empty grid has more than one solution.
const std::string SEVERAL = std::string(81, '.');
// The top row lacks only a 9, which column 9 already has lower down.
const std::string UNSOLVABLE =
    "12345678." + std::string(36, '.') + "........9" + std::string(27, '.');

// status is the tool's exit code, or -1 when it did not exit normally, for example when killed by
// a signal.
struct result {
    int status;
    std::string out, err;
};

class LevCli : public ::testing::Test {
  protected:
    // Runs the built tool through the shell, from NINEGRID_BUILD_DIR or else the current
    // directory. args go in unquoted, so callers quote paths with path(). Output is captured in
    // scratch files that are read back and then removed, so entries() counts only the files the
    // test and the tool made.
    result run(const std::string& args) {
        const char* build = std::getenv("NINEGRID_BUILD_DIR");
        const std::string tool = std::string(build ? build : ".") + "/ninegrid-lev";
        const std::string cmd = "'" + tool + "' " + args + " >'" + dir.file("stdout") + "' 2>'" +
                                dir.file("stderr") + "'";
        const int raw = std::system(cmd.c_str());
        result r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(dir.file("stdout")),
                 read_file(dir.file("stderr"))};
        std::filesystem::remove(dir.file("stdout"));
        std::filesystem::remove(dir.file("stderr"));
        return r;
    }
    // Appended rather than "'" + file: GCC 12 at -O3 warns falsely
    // (-Wrestrict) about operator+(const char*, string&&).
    std::string path(const std::string& name) {
        // Wraps the scratch path in single quotes so the shell keeps it as one argument.
        std::string quoted = "'";
        quoted += dir.file(name);
        return quoted + "'";
    }
    // Counts the entries in the scratch directory, to prove that a command left no output or
    // temporary file behind.
    int entries() {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) {
            ++n;
        }
        return n;
    }
    scratch_dir dir;
};

// Counts newline characters, so a one-line error message gives 1.
int lines(const std::string& s) {
    int n = 0;
    for (char c : s) {
        n += c == '\n';
    }
    return n;
}

TEST_F(LevCli, PackThenUnpackGivesTheTextBack) {
    // The input uses '0' for empty cells, but unpack writes dots, so the text that comes back
    // equals PROPER.
    std::string zeros = PROPER;
    for (char& c : zeros) {
        c = c == '.' ? '0' : c;
    }
    write_file(dir.file("in.txt"), zeros + "\n" + SOLVED + "\n");
    const result p = run("pack " + path("in.txt") + " " + path("out.lev"));
    EXPECT_EQ(p.status, 0) << p.err;
    // Two puzzles at 41 bytes each give 82 bytes.
    EXPECT_EQ(read_file(dir.file("out.lev")).size(), 82u);
    const result u = run("unpack " + path("out.lev"));
    EXPECT_EQ(u.status, 0) << u.err;
    EXPECT_EQ(u.out, PROPER + "\n" + SOLVED + "\n");
    // Only in.txt and out.lev remain, with no temporary file.
    EXPECT_EQ(entries(), 2);
}

TEST_F(LevCli, BadLineWritesNothing) {
    write_file(dir.file("in.txt"), PROPER + "\n" + PROPER + "\n" + PROPER.substr(1) + "\n");
    const result p = run("pack " + path("in.txt") + " " + path("out.lev"));
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err, "ninegrid-lev: " + dir.file("in.txt") +
                         ": line 3: expected 81 characters, found 80\n");
    EXPECT_EQ(entries(), 1); // no output, no temporary
}

TEST_F(LevCli, BadLibrariesGiveOneLineAndStatusOne) {
    // 40 bytes is not a whole 41-byte record, empty.lev has no bytes, and missing.lev is never
    // created. Every command must fail each of them with status 1, one error line naming the file,
    // and nothing on stdout.
    write_file(dir.file("short.lev"), std::string(40, '\0'));
    write_file(dir.file("empty.lev"), "");
    for (const char* cmd : {"unpack", "check", "solve", "rate"}) {
        for (const char* name : {"short.lev", "empty.lev", "missing.lev"}) {
            const result r = run(std::string(cmd) + " " + path(name));
            EXPECT_EQ(r.status, 1) << cmd << " " << name;
            EXPECT_EQ(lines(r.err), 1) << r.err;
            EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
            EXPECT_EQ(r.out, "") << cmd << " " << name;
        }
    }
}

// One improper puzzle is enough to make the status 1. SOLVED, a full grid with one solution,
// counts as proper.
TEST_F(LevCli, CheckTellsEachKindAndFailsOnAnyImproper) {
    write_file(dir.file("mix.txt"),
               PROPER + "\n" + BROKEN + "\n" + UNSOLVABLE + "\n" + SEVERAL + "\n" + SOLVED + "\n");
    const result r = run("check " + path("mix.txt"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "puzzle 1: proper\n"
              "puzzle 2: broken (row 1 has two 5s)\n"
              "puzzle 3: no solution\n"
              "puzzle 4: several solutions\n"
              "puzzle 5: proper\n"
              "5 puzzles: 2 proper, 1 broken, 1 without solution, 1 with several solutions\n");
    write_file(dir.file("good.txt"), PROPER + "\n" + SOLVED + "\n");
    // --rate adds a level to each proper puzzle and a per-level tally to the summary. The status
    // is 0 because every puzzle is proper.
    const result good = run("check --rate " + path("good.txt"));
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, "puzzle 1: proper, easy\npuzzle 2: proper, easy\n"
                        "2 puzzles: 2 proper (easy 2, medium 0, hard 0, expert 0), 0 broken, 0 "
                        "without solution, 0 with several solutions\n");
}

// A proper puzzle prints its solution line; the others print a reason. Any failure gives status 1.
TEST_F(LevCli, SolvePrintsSolutionsOrReasons) {
    write_file(dir.file("in.txt"), PROPER + "\n" + BROKEN + "\n" + SEVERAL + "\n");
    const result r = run("solve " + path("in.txt"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              SOLVED + "\npuzzle 2: broken (row 1 has two 5s)\n" + "puzzle 3: several solutions\n");
}

TEST_F(LevCli, GenerateIsRepeatableAndProper) {
    // The same seed is written twice: a.lev comes out packed at 4 × 41 bytes, and b.txt as text
    // lines that must equal unpacking a.lev.
    const result a = run("generate 4 --seed 77 -o " + path("a.lev"));
    const result b = run("generate 4 --seed 77 -o " + path("b.txt"));
    EXPECT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(read_file(dir.file("a.lev")).size(), 4u * 41u);
    EXPECT_EQ(run("unpack " + path("a.lev")).out, read_file(dir.file("b.txt")));
    const result c = run("check " + path("a.lev"));
    EXPECT_EQ(c.status, 0);
    EXPECT_NE(c.out.find("4 puzzles: 4 proper"), std::string::npos) << c.out;
    // Without -o the text goes to stdout, and it must match b.txt.
    const result s = run("generate 4 --seed 77");
    EXPECT_EQ(s.out, read_file(dir.file("b.txt")));
    const result e = run("generate 2 --difficulty medium --seed 5");
    write_file(dir.file("m.txt"), e.out);
    const result rated = run("rate " + path("m.txt"));
    EXPECT_EQ(rated.status, 0);
    EXPECT_EQ(rated.out.find("puzzle 1: medium ("), 0u) << rated.out;
}

// Malformed command lines give status 2. A well-formed line naming an unknown difficulty instead
// fails with status 1 and a message.
TEST_F(LevCli, BadCommandLines) {
    for (const char* args : {"", "frobnicate", "pack onlyone.txt", "generate", "generate 0",
                             "generate 5 --seed", "generate x", "check a b"}) {
        EXPECT_EQ(run(args).status, 2) << args;
    }
    const result d = run("generate 1 --difficulty extreme");
    EXPECT_EQ(d.status, 1);
    EXPECT_EQ(d.err, "ninegrid-lev: unknown difficulty: extreme\n");
}

} // namespace
