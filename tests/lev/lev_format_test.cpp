// Text lines, packed records and puzzle files of the library tool.
#include "files.h"
#include "grid.h"
#include "lev_support.h"

#include <gtest/gtest.h>

namespace {

using lev::grid;
using namespace lev_test;

const std::string GOOD =
    "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";

// GOOD with one character changed. Written out rather than as "x" + rest:
// GCC 12 at -O3 sees an overlap that is not there in operator+(const char*,
// string&&) and warns (-Wrestrict).
std::string good_with(size_t index, char character) {
    // Returns a copy, so GOOD itself is never changed.
    std::string text = GOOD;
    text[index] = character;
    return text;
}

// One malformed input, together with the error text expected after "path: ".
struct bad_text {
    const char* name;
    std::string text;
    const char* expected; // the message after the file name
};

class LevBadText : public ::testing::TestWithParam<bad_text> {};

TEST_P(LevBadText, NamesTheLineAndReadsNothing) {
    const bad_text& c = GetParam();
    scratch_dir dir;
    const std::string path = dir.file("in.txt");
    write_file(path, c.text);
    // out starts with three grids, so the empty check proves that a failed read clears it rather
    // than leaving old or partial results.
    std::vector<grid> out(3);
    std::string error;
    EXPECT_FALSE(lev::read_puzzles(path, &out, &error));
    EXPECT_EQ(error, path + ": " + c.expected);
    EXPECT_TRUE(out.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LevBadText,
    ::testing::Values(
        bad_text{"short", GOOD.substr(0, 80) + "\n", "line 1: expected 81 characters, found 80"},
        bad_text{"long", GOOD + "1\n", "line 1: expected 81 characters, found 82"},
        bad_text{"letter", good_with(0, 'x') + "\n", "line 1: character 1 is not 1-9, 0 or '.'"},
        bad_text{"space_at_end", GOOD.substr(0, 80) + " \n",
                 "line 1: character 81 is not 1-9, 0 or '.'"},
        bad_text{"third_line", GOOD + "\n" + GOOD + "\n" + GOOD.substr(0, 40) + "\n" + GOOD,
                 "line 3: expected 81 characters, found 40"},
        bad_text{"blank_line", GOOD + "\n\n" + GOOD + "\n",
                 "line 2: expected 81 characters, found 0"},
        bad_text{"last_line_unterminated", GOOD + "\n" + GOOD.substr(0, 10),
                 "line 2: expected 81 characters, found 10"},
        bad_text{"empty", "", "empty file"}),
    [](const auto& info) { return std::string(info.param.name); });

// '.' and '0' both read as empty, "\r\n" is accepted as a line end, and the final line may lack a
// newline. All three lines give the same grid, and format_line writes dots again.
TEST(LevText, ReadsDigitsZerosDotsAndCrLf) {
    scratch_dir dir;
    const std::string path = dir.file("in.txt");
    std::string zeros = GOOD;
    for (char& c : zeros) {
        c = c == '.' ? '0' : c;
    }
    write_file(path, GOOD + "\n" + zeros + "\r\n" + GOOD); // no newline at the end
    std::vector<grid> out;
    std::string error;
    ASSERT_TRUE(lev::read_puzzles(path, &out, &error)) << error;
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], out[1]);
    EXPECT_EQ(out[0], out[2]);
    EXPECT_EQ(out[0][0], 5);
    EXPECT_EQ(out[0][2], 0);
    EXPECT_EQ(out[0][80], 9);
    EXPECT_EQ(lev::format_line(out[0]), GOOD);
}

TEST(LevFiles, MissingFileIsAnError) {
    scratch_dir dir;
    std::vector<grid> out;
    std::string error;
    EXPECT_FALSE(lev::read_puzzles(dir.file("none.lev"), &out, &error));
    // rfind at position 0 checks only the prefix; the text after the colon is not compared.
    EXPECT_EQ(error.rfind("cannot open " + dir.file("none.lev") + ":", 0), 0u) << error;
}

TEST(LevFiles, LibrarySizeMustBeAWholeNumberOfRecords) {
    scratch_dir dir;
    // None of these sizes is a multiple of 41; 81 falls between one record (41) and two (82). Size
    // 0 is reported as an empty file instead.
    for (std::size_t size : {0u, 1u, 40u, 42u, 81u}) {
        const std::string path = dir.file("in.lev");
        write_file(path, std::string(size, '\0'));
        std::vector<grid> out;
        std::string error;
        EXPECT_FALSE(lev::read_puzzles(path, &out, &error)) << size;
        const std::string expected =
            size == 0 ? "empty file"
                      : "size " + std::to_string(size) + " bytes is not a multiple of 41";
        EXPECT_EQ(error, path + ": " + expected);
    }
}

// Cell i = row × 9 + column goes into byte i / 2, in the high nibble when i is even and the low
// nibble when odd. So cell 8 is the high nibble of byte 4 and cell 9 the low one. 81 cells fill 41
// bytes, and cell 80 takes the high nibble of byte 40.
TEST(LevRecords, NibblesInRowOrderHighFirst) {
    grid g{};
    g[0] = 1;  // row 0, column 0: high nibble of byte 0
    g[1] = 2;  // row 0, column 1: low nibble of byte 0
    g[9] = 3;  // row 1, column 0: low nibble of byte 4
    g[8] = 4;  // row 0, column 8: high nibble of byte 4
    g[80] = 9; // row 8, column 8: high nibble of byte 40
    const lev::record r = lev::pack_record(g);
    EXPECT_EQ(r[0], 0x12);
    EXPECT_EQ(r[4], 0x43);
    EXPECT_EQ(r[40], 0x90);
    for (int i : {1, 2, 3, 5, 20, 39}) {
        EXPECT_EQ(r[i], 0) << i;
    }
}

// The low nibble of byte 40 belongs to no cell. It is written as 0 and ignored on read, even when
// set to 0xF.
TEST(LevRecords, RoundTripIgnoresLowNibbleOfLastByte) {
    const grid g = pattern_grid();
    lev::record r = lev::pack_record(g);
    EXPECT_EQ(r[40] & 0x0F, 0);
    EXPECT_EQ(lev::unpack_record(r), g);
    r[40] |= 0x0F;
    EXPECT_EQ(lev::unpack_record(r), g);
    // Cell 40 lands in the high nibble of byte 20, and cell 79 in the low nibble of byte 39.
    grid sparse{};
    sparse[40] = 5;
    sparse[79] = 7;
    EXPECT_EQ(lev::unpack_record(lev::pack_record(sparse)), sparse);
}

// A nibble of 10 to 15 reads as an empty cell: 0xA5 gives 0 then 5, and 0xC0 in byte 40 leaves
// cell 80 empty.
TEST(LevRecords, NibblesAboveNineAreEmpty) {
    lev::record r{};
    r[0] = 0xA5; // 10 then 5
    r[1] = 0xF0; // 15 then 0
    r[40] = 0xC0;
    const grid g = lev::unpack_record(r);
    EXPECT_EQ(g[0], 0);
    EXPECT_EQ(g[1], 5);
    EXPECT_EQ(g[2], 0);
    EXPECT_EQ(g[80], 0);
}

TEST(LevFiles, LibraryRoundTripThroughAFile) {
    scratch_dir dir;
    std::vector<grid> puzzles = {pattern_grid(), from_text(GOOD.c_str()), grid{}};
    const std::string bytes = lev::library_bytes(puzzles);
    ASSERT_EQ(bytes.size(), 3u * 41u);
    std::string tail = bytes;
    // Offset 2 × 41 + 40 = 122 is the last byte of the third record. 0x0B keeps cell 80 at 0,
    // matching the empty grid{}, and puts noise only in the unused low nibble.
    tail[2 * 41 + 40] = static_cast<char>(0x0B); // noise in an ignored nibble
    const std::string path = dir.file("x.LEV");
    std::string error;
    ASSERT_TRUE(lev::write_file_atomically(path, tail, &error)) << error;
    std::vector<grid> back;
    ASSERT_TRUE(lev::read_puzzles(path, &back, &error)) << error;
    EXPECT_EQ(back, puzzles);
    // text_lines puts each grid's format_line followed by a newline; the empty grid becomes 81
    // dots.
    EXPECT_EQ(lev::text_lines(back),
              lev::format_line(puzzles[0]) + "\n" + GOOD + "\n" + std::string(81, '.') + "\n");
}

TEST(LevFiles, FailedWriteLeavesNothing) {
    scratch_dir dir;
    std::string error;
    // The parent directory does not exist, so the write fails and names the path. The scratch
    // directory stays empty, with no temporary left.
    EXPECT_FALSE(lev::write_file_atomically(dir.file("missing/out.lev"), "abc", &error));
    EXPECT_NE(error.find("missing/out.lev"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

// The old 1000-byte file is replaced whole, so none of its tail survives. A single entry means no
// temporary remains.
TEST(LevFiles, WriteReplacesWholeFileAndLeavesNoTemporary) {
    scratch_dir dir;
    const std::string path = dir.file("out.txt");
    write_file(path, std::string(1000, 'x'));
    std::string error;
    ASSERT_TRUE(lev::write_file_atomically(path, "short\n", &error)) << error;
    EXPECT_EQ(read_file(path), "short\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

// Cells are row × 9 + column, and messages count units from 1. Cells 0 and 8 share row 1. Cells 38
// and 65 are both in column index 2, reported as column 3. Cells 30 (row 3, column 3) and 50 (row
// 5, column 5) share the middle box, box 5 when boxes are numbered row by row.
TEST(LevRules, BrokenRuleNamesUnitAndDigit) {
    struct {
        int a, b, digit;
        const char* expected;
    } cases[] = {
        {0, 8, 5, "row 1 has two 5s"},
        {4 * 9 + 2, 7 * 9 + 2, 3, "column 3 has two 3s"},
        {3 * 9 + 3, 5 * 9 + 5, 9, "box 5 has two 9s"},
    };
    for (const auto& c : cases) {
        grid g{};
        g[c.a] = g[c.b] = static_cast<std::uint8_t>(c.digit);
        EXPECT_EQ(lev::broken_rule(g), c.expected);
    }
    // Both a complete valid grid and an empty grid break no rule, giving an empty string.
    EXPECT_EQ(lev::broken_rule(pattern_grid()), "");
    EXPECT_EQ(lev::broken_rule(grid{}), "");
}

} // namespace
