// Drawing a puzzle from the library: decoding, turning, the random draws
// and every way a library can be unusable.
#include "files/library.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/random.h"
#include "support/fifo.h"
#include "support/temp_dir.h"

namespace {

// The generator's formula, computed independently of the game's code.
struct reference_random {
    uint32_t state;
    explicit reference_random(uint16_t seed) : state(seed) {}
    int16_t next() {
        state = static_cast<uint32_t>((uint64_t{state} * 22695477u + 1u) & 0xFFFFFFFFu);
        return static_cast<int16_t>((state >> 16) & 0x7FFF);
    }
};

// Nibble p of a record.
int nibble(const std::vector<uint8_t>& record, int p) {
    uint8_t byte = record[static_cast<size_t>(p / 2)];
    return p % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

// Checks a freshly loaded board against the record and direction.
void expect_loaded(const game_board& board, const std::vector<uint8_t>& record, int direction) {
    EXPECT_EQ(board.selected_digit, 0);
    EXPECT_EQ(board.selector_dirty, 0x1FF);
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            int p = direction == 0 ? r * 9 + c : 80 - (r * 9 + c);
            int value = nibble(record, p);
            bool given = value >= 1 && value <= 9;
            int i = board_index(c, r);
            EXPECT_EQ(board.cells[i], given ? value : 0) << "column " << c << " row " << r;
            EXPECT_EQ(board.cell_flags[i], (given ? CELL_GIVEN : 0) | CELL_DIRTY)
                << "column " << c << " row " << r;
        }
    }
}

// A record with every nibble value 0..15 in it and byte 40's low nibble set.
std::vector<uint8_t> mixed_record(uint8_t byte40_low) {
    std::vector<uint8_t> record(LIBRARY_RECORD_SIZE);
    for (int p = 0; p < 81; ++p) {
        int value = (p * 7 + 3) % 16;
        record[static_cast<size_t>(p / 2)] |= static_cast<uint8_t>(p % 2 == 0 ? value << 4 : value);
    }
    record[40] = static_cast<uint8_t>((record[40] & 0xF0) | byte40_low);
    return record;
}

game_board scribbled_board() {
    game_board board;
    std::memset(&board, 0x5A, sizeof board);
    return board;
}

TEST(LibraryTest, OneRecordLoadsAsStoredOrTurnedByTheSecondDraw) {
    temp_dir dir;
    std::vector<uint8_t> record = mixed_record(0);
    write_bytes(dir.file("one.lev"), record);
    bool seen[2] = {false, false};
    for (uint16_t seed = 0; seed < 16; ++seed) {
        reference_random reference(seed);
        reference.next(); // the record
        int direction = reference.next() % 2;
        seen[direction] = true;
        random_seed(seed);
        game_board board = scribbled_board();
        ASSERT_EQ(load_random_puzzle(&board, dir.file("one.lev").c_str()), 0);
        expect_loaded(board, record, direction);
        EXPECT_EQ(random_next(), reference.next()) << "exactly two draws per load";
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST(LibraryTest, LowNibbleOfLastByteIsIgnored) {
    temp_dir dir;
    write_bytes(dir.file("a.lev"), mixed_record(0x0));
    write_bytes(dir.file("b.lev"), mixed_record(0x7));
    game_board a, b;
    random_seed(99);
    ASSERT_EQ(load_random_puzzle(&a, dir.file("a.lev").c_str()), 0);
    random_seed(99);
    ASSERT_EQ(load_random_puzzle(&b, dir.file("b.lev").c_str()), 0);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST(LibraryTest, PuzzleTextBothDirections) {
    // Position p carries '1'+(p%9) except some empties and values 10..15.
    char text[82];
    for (int p = 0; p < 81; ++p) {
        text[p] = static_cast<char>('1' + p % 9);
    }
    const char empties[] = {'0', ':', ';', '<', '=', '>', '?'};
    for (int k = 0; k < 7; ++k) {
        text[k * 11] = empties[k];
    }
    text[81] = '\0';
    for (int16_t direction : {0, 1, -5}) {
        game_board board;
        board_reset(&board);
        board.cell_flags[board_index(3, 3)] = 0x044; // notes survive on non-digit cells
        load_puzzle_text(&board, text, direction);
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                int p = direction == 0 ? r * 9 + c : 80 - (r * 9 + c);
                char ch = text[p];
                bool given = ch >= '1' && ch <= '9';
                int i = board_index(c, r);
                uint16_t old = (c == 3 && r == 3) ? 0x044 : 0;
                EXPECT_EQ(board.cells[i], given ? ch - '0' : 0) << direction << " " << p;
                EXPECT_EQ(board.cell_flags[i], (given ? CELL_GIVEN : old) | CELL_DIRTY)
                    << direction << " " << p;
            }
        }
        if (direction != 0) {
            // Turned: the bottom right cell shows position 0, the top left position 80.
            EXPECT_EQ(board.cells[board_index(8, 8)], 0); // text[0] is '0'
            EXPECT_EQ(board.cells[board_index(0, 0)], text[80] - '0');
        }
    }
}

TEST(LibraryTest, UnusableFilesLeaveBoardAndDrawsAlone) {
    temp_dir dir;
    struct {
        const char* name;
        size_t size; // bytes in the file; SIZE_MAX: no file at all
        int16_t result;
    } cases[] = {
        {"missing.lev", SIZE_MAX, -1},
        {"empty.lev", 0, -2},
        {"short.lev", LIBRARY_RECORD_SIZE - 1, -2},
        {"long.lev", LIBRARY_RECORD_SIZE + 1, -2},
        {"odd.lev", LIBRARY_RECORD_SIZE * 3 + 1, -2},
    };
    for (const auto& c : cases) {
        if (c.size != SIZE_MAX) {
            write_bytes(dir.file(c.name), std::vector<uint8_t>(c.size, 0x12));
        }
        random_seed(4242);
        game_board board = scribbled_board();
        game_board before = board;
        EXPECT_EQ(load_random_puzzle(&board, dir.file(c.name).c_str()), c.result) << c.name;
        EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0) << c.name;
        EXPECT_EQ(random_next(), reference_random(4242).next()) << c.name << ": no draw";
    }
}

// A library that is no regular file cannot be opened (-1), and opening it
// never waits: a FIFO without a writer would hold the start-up forever.
TEST(LibraryTest, NonRegularFilesCannotBeOpenedAndNeverWait) {
    temp_dir dir;
    ASSERT_TRUE(make_fifo(dir.file("fifo.lev")));
    std::filesystem::create_symlink("/dev/zero", dir.file("zero.lev"));
    std::filesystem::create_directory(dir.file("directory.lev"));
    for (const char* name : {"fifo.lev", "zero.lev", "directory.lev"}) {
        game_board board = scribbled_board();
        game_board before = board;
        int16_t result = 0;
        std::string path = dir.file(name);
        EXPECT_TRUE(returns_within_a_second(dir.file("fifo.lev"), [&] {
            result = load_random_puzzle(&board, path.c_str());
        })) << name;
        EXPECT_EQ(result, -1) << name;
        EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0) << name;
    }
}

// A library whose record i holds i in its first five positions (base 9,
// digits 1..9) and the mirror of that in its last five, so either direction
// reads back the record's number.
std::vector<uint8_t> numbered_record(long index) {
    std::vector<uint8_t> record(LIBRARY_RECORD_SIZE);
    int digits[5];
    for (int k = 0; k < 5; ++k) {
        digits[k] = static_cast<int>(index % 9) + 1;
        index /= 9;
    }
    for (int k = 0; k < 5; ++k) {
        int front = k, back = 80 - k;
        record[static_cast<size_t>(front / 2)] |=
            static_cast<uint8_t>(front % 2 == 0 ? digits[k] << 4 : digits[k]);
        record[static_cast<size_t>(back / 2)] |=
            static_cast<uint8_t>(back % 2 == 0 ? digits[k] << 4 : digits[k]);
    }
    return record;
}

long record_number(const game_board& board) {
    long index = 0;
    for (int k = 4; k >= 0; --k) {
        index = index * 9 + (board.cells[board_index(k, 0)] - 1);
    }
    return index;
}

void write_numbered_library(const std::string& file, long count) {
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(count * LIBRARY_RECORD_SIZE));
    for (long i = 0; i < count; ++i) {
        std::vector<uint8_t> record = numbered_record(i);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    write_bytes(file, bytes);
}

TEST(LibraryTest, FirstDrawChoosesTheRecord) {
    temp_dir dir;
    for (long count : {7L, 40000L}) {
        std::string file = dir.file("numbered" + std::to_string(count) + ".lev");
        write_numbered_library(file, count);
        long highest = 0;
        for (uint16_t seed = 0; seed < 200; ++seed) {
            reference_random reference(static_cast<uint16_t>(seed * 331));
            long expected = reference.next() % count;
            random_seed(static_cast<uint16_t>(seed * 331));
            game_board board;
            ASSERT_EQ(load_random_puzzle(&board, file.c_str()), 0);
            ASSERT_EQ(record_number(board), expected) << count << " seed " << seed * 331;
            highest = std::max(highest, record_number(board));
        }
        // Draws stop at 32767, so records from 32768 on are never chosen.
        EXPECT_LT(highest, 32768);
        EXPECT_GT(highest, count == 7 ? 0 : 16384);
    }
}

} // namespace
