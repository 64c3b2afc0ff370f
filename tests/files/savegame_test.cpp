// The saved game: its bytes, the round trip, and that no failure loses a
// saved game or damages the board.
#include "files/savegame.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/fifo.h"
#include "support/temp_dir.h"

namespace {

// A board in the middle of a game: givens, entries, notes behind a digit.
game_board game_in_progress() {
    game_board board;
    board_reset(&board);
    for (int i = 0; i < 81; ++i) {
        if (i % 7 == 0) {
            board.cells[i] = static_cast<uint8_t>(i % 9 + 1);
            board.cell_flags[i] = CELL_GIVEN;
        } else if (i % 5 == 0) {
            board.cells[i] = static_cast<uint8_t>((i * 4) % 9 + 1);
            board.cell_flags[i] = static_cast<uint16_t>(i * 37 % 512); // hidden notes
        } else {
            board.cell_flags[i] = static_cast<uint16_t>(i * 13 % 512);
        }
        if (i % 3 == 0) {
            board.cell_flags[i] |= CELL_DIRTY;
        }
    }
    board.selected_digit = 6;
    board.selector_dirty = 0x021;
    return board;
}

game_board scribbled_board() {
    game_board board;
    std::memset(&board, 0x5A, sizeof board);
    return board;
}

size_t files_in(const temp_dir& dir) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        ++count;
    }
    return count;
}

TEST(SaveGameTest, ByteLayout) {
    temp_dir dir;
    game_board board;
    board_reset(&board);
    board.selected_digit = 7;
    board.cells[board_index(2, 0)] = 5; // entry 2: a given 5
    board.cell_flags[board_index(2, 0)] = CELL_GIVEN | CELL_DIRTY;
    board.cell_flags[board_index(0, 1)] = 0x101; // entry 9: notes 1 and 9
    board.cells[board_index(8, 8)] = 3;          // entry 80: 3 with note 2
    board.cell_flags[board_index(8, 8)] = 0x002 | CELL_DIRTY;
    ASSERT_EQ(save_game(&board, dir.file("ninegrid.sav").c_str()), 0);

    std::vector<uint8_t> expected(163, 0);
    expected[0] = 7;
    expected[1 + 2 * 2] = 0x20;
    expected[2 + 2 * 2] = 0x05;
    expected[1 + 2 * 9] = 0x10;
    expected[2 + 2 * 9] = 0x10;
    expected[1 + 2 * 80] = 0x00;
    expected[2 + 2 * 80] = 0x23;
    EXPECT_EQ(read_bytes(dir.file("ninegrid.sav")), expected);
    EXPECT_EQ(files_in(dir), 1u) << "no new file left behind";
}

TEST(SaveGameTest, RoundTripMarksEverything) {
    temp_dir dir;
    std::string path = dir.file("ninegrid.sav");
    game_board board = game_in_progress();
    game_board before = board;
    ASSERT_EQ(save_game(&board, path.c_str()), 0);
    EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0) << "saving changes nothing";

    game_board loaded = scribbled_board();
    ASSERT_EQ(load_game(&loaded, path.c_str()), 0);
    EXPECT_EQ(loaded.selected_digit, 6);
    EXPECT_EQ(loaded.selector_dirty, 0x1FF);
    for (int i = 0; i < 81; ++i) {
        EXPECT_EQ(loaded.cells[i], board.cells[i]) << i;
        EXPECT_EQ(loaded.cell_flags[i], board.cell_flags[i] | CELL_DIRTY) << i;
    }
}

TEST(SaveGameTest, NoSelectionComesBackAsNone) {
    temp_dir dir;
    std::string path = dir.file("ninegrid.sav");
    game_board board = game_in_progress();
    board.selected_digit = 0;
    ASSERT_EQ(save_game(&board, path.c_str()), 0);
    game_board loaded = scribbled_board();
    ASSERT_EQ(load_game(&loaded, path.c_str()), 0);
    EXPECT_EQ(loaded.selected_digit, 0);
}

TEST(SaveGameTest, SecondSaveReplacesFirst) {
    temp_dir dir;
    std::string path = dir.file("ninegrid.sav");
    game_board first = game_in_progress();
    ASSERT_EQ(save_game(&first, path.c_str()), 0);
    game_board second;
    board_reset(&second);
    second.selected_digit = 2;
    ASSERT_EQ(save_game(&second, path.c_str()), 0);
    std::vector<uint8_t> expected(163, 0);
    expected[0] = 2;
    EXPECT_EQ(read_bytes(path), expected);
    EXPECT_EQ(files_in(dir), 1u);
}

// A saved game from before, to be kept through a failed save.
struct old_save {
    temp_dir dir;
    std::string path = dir.file("ninegrid.sav");
    std::vector<uint8_t> bytes;
    old_save() {
        game_board board = game_in_progress();
        EXPECT_EQ(save_game(&board, path.c_str()), 0);
        bytes = read_bytes(path);
        EXPECT_EQ(bytes.size(), 163u);
    }
};

// Saves a fresh board; answers whether save_game reported a failure. Root
// writes into read-only directories, so as root the save runs in a child
// process that has given its rights up to the unprivileged user.
bool save_fails_without_write_rights(const char* path) {
    game_board board;
    board_reset(&board);
    if (geteuid() != 0) {
        return save_game(&board, path) != 0;
    }
    pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(2);
        }
        // The save must fail for want of write rights, not because the
        // unprivileged user cannot even reach the directory.
        std::string directory = std::filesystem::path(path).parent_path().string();
        if (access(directory.c_str(), X_OK) != 0 || access(path, R_OK) != 0) {
            _exit(3);
        }
        _exit(save_game(&board, path) != 0 ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return false;
    }
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 3)
        << "the unprivileged user cannot reach " << path;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SaveGameFailureTest, UnwritableDirectoryKeepsOldSave) {
    old_save old;
    using std::filesystem::perms;
    std::filesystem::permissions(old.dir.path, perms::owner_read | perms::owner_exec |
                                                   perms::group_read | perms::group_exec |
                                                   perms::others_read | perms::others_exec);
    EXPECT_TRUE(save_fails_without_write_rights(old.path.c_str()));
    EXPECT_EQ(read_bytes(old.path), old.bytes);
}

TEST(SaveGameTest, NamesANewFileMightHaveTakenDoNotStopASave) {
    old_save old;
    // What an older game's save left behind, and names shaped like the
    // new file's: each save makes a name of its own, and touches no other.
    std::filesystem::create_directory(old.dir.file("ninegrid.sa~"));
    std::filesystem::create_directory(old.dir.file("ninegrid.sav.XXXXXX"));
    ASSERT_TRUE(make_fifo(old.dir.file("ninegrid.sav.000000")));
    game_board board;
    board_reset(&board);
    EXPECT_EQ(save_game(&board, old.path.c_str()), 0);
    EXPECT_EQ(read_bytes(old.path).size(), 163u);
    EXPECT_NE(read_bytes(old.path), old.bytes);
    EXPECT_EQ(files_in(old.dir), 4u);
}

TEST(SaveGameFailureTest, WriteCutShortKeepsOldSaveAndRemovesNewFile) {
    old_save old;
    // Let the process write no more than 100 bytes into any file: the
    // flush at close fails half-way, as on a full disk.
    rlimit saved_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved_limit), 0);
    auto saved_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_limit;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    game_board board;
    board_reset(&board);
    int16_t result = save_game(&board, old.path.c_str());
    setrlimit(RLIMIT_FSIZE, &saved_limit);
    std::signal(SIGXFSZ, saved_handler);

    EXPECT_NE(result, 0);
    EXPECT_EQ(read_bytes(old.path), old.bytes);
    EXPECT_EQ(files_in(old.dir), 1u) << "the cut new file is removed";
}

TEST(SaveGameFailureTest, TargetThatCannotBeReplacedIsReported) {
    temp_dir dir;
    std::filesystem::create_directory(dir.file("ninegrid.sav"));
    game_board board = game_in_progress();
    EXPECT_NE(save_game(&board, dir.file("ninegrid.sav").c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("ninegrid.sav")));
    EXPECT_EQ(files_in(dir), 1u);
}

TEST(SaveGameFailureTest, MissingDirectoryIsReported) {
    temp_dir dir;
    game_board board = game_in_progress();
    EXPECT_NE(save_game(&board, dir.file("nosuch/ninegrid.sav").c_str()), 0);
    EXPECT_NE(save_game(&board, ""), 0);
}

// The bytes of a valid saved game, written by the format's plain rules:
// selected digit 4; a given 9 at row 0 column 0; an entered 3 with notes 1
// and 5 at row 4 column 6; notes 2 and 8 in the last cell.
std::vector<uint8_t> plain_saved_game() {
    std::vector<uint8_t> bytes(163, 0);
    bytes[0] = 4;
    auto put = [&](int k, uint16_t entry) {
        bytes[static_cast<size_t>(1 + 2 * k)] = static_cast<uint8_t>(entry >> 8);
        bytes[static_cast<size_t>(2 + 2 * k)] = static_cast<uint8_t>(entry & 0xFF);
    };
    put(0, 0x2009);
    put(4 * 9 + 6, static_cast<uint16_t>((0x011 << 4) | 3));
    put(80, static_cast<uint16_t>(0x082 << 4));
    return bytes;
}

TEST(LoadGameTest, PlainFileLoads) {
    temp_dir dir;
    write_bytes(dir.file("plain.sav"), plain_saved_game());
    game_board board = scribbled_board();
    ASSERT_EQ(load_game(&board, dir.file("plain.sav").c_str()), 0);
    EXPECT_EQ(board.selected_digit, 4);
    EXPECT_EQ(board.selector_dirty, 0x1FF);
    for (int i = 0; i < 81; ++i) {
        uint8_t digit = 0;
        uint16_t flags = CELL_DIRTY;
        if (i == board_index(0, 0)) {
            digit = 9;
            flags |= CELL_GIVEN;
        } else if (i == board_index(6, 4)) {
            digit = 3;
            flags |= 0x011;
        } else if (i == board_index(8, 8)) {
            flags |= 0x082;
        }
        EXPECT_EQ(board.cells[i], digit) << i;
        EXPECT_EQ(board.cell_flags[i], flags) << i;
    }
}

TEST(LoadGameTest, LongerFileLoadsItsFirst163Bytes) {
    temp_dir dir;
    std::vector<uint8_t> bytes = plain_saved_game();
    bytes.resize(300, 0xFF);
    write_bytes(dir.file("long.sav"), bytes);
    game_board board = scribbled_board();
    ASSERT_EQ(load_game(&board, dir.file("long.sav").c_str()), 0);
    EXPECT_EQ(board.cells[board_index(0, 0)], 9);
}

TEST(LoadGameTest, BadFilesLeaveBoardUntouched) {
    temp_dir dir;
    struct damage {
        const char* name;
        size_t size; // bytes kept of the plain saved game
        size_t at;   // byte to overwrite (SIZE_MAX: none)
        uint8_t value;
    } cases[] = {
        {"empty", 0, SIZE_MAX, 0},
        {"one_byte", 1, SIZE_MAX, 0},
        {"short", 162, SIZE_MAX, 0},
        {"selected_10", 163, 0, 10},
        {"selected_255", 163, 0, 255},
        {"digit_10", 163, 2 + 2 * 40, 0x0A},
        {"digit_15", 163, 2 + 2 * 40, 0x0F},
        {"bit_14", 163, 1 + 2 * 40, 0x40},
        {"bit_15", 163, 1 + 2 * 40, 0x80},
        {"given_without_digit", 163, 1 + 2 * 1, 0x20},
        {"given_zero_digit", 163, 2 + 2 * 0, 0x00},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = plain_saved_game();
        bytes.resize(c.size);
        if (c.at != SIZE_MAX) {
            bytes[c.at] = c.value;
        }
        std::string path = dir.file(std::string(c.name) + ".sav");
        write_bytes(path, bytes);
        game_board board = game_in_progress();
        game_board before = board;
        EXPECT_NE(load_game(&board, path.c_str()), 0) << c.name;
        EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0) << c.name;
    }
    game_board board = game_in_progress();
    game_board before = board;
    EXPECT_NE(load_game(&board, dir.file("missing.sav").c_str()), 0);
    EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0);
}

// A save that is no regular file is one that cannot be read, and reading it
// never waits: a FIFO without a writer would hold F7 forever.
TEST(LoadGameTest, NonRegularFilesAreUnreadableAndNeverWait) {
    temp_dir dir;
    ASSERT_TRUE(make_fifo(dir.file("fifo.sav")));
    std::filesystem::create_symlink("/dev/zero", dir.file("zero.sav"));
    std::filesystem::create_symlink(dir.file("fifo.sav"), dir.file("link_to_fifo.sav"));
    std::filesystem::create_directory(dir.file("directory.sav"));
    for (const char* name : {"fifo.sav", "zero.sav", "link_to_fifo.sav", "directory.sav"}) {
        game_board board = game_in_progress();
        game_board before = board;
        int16_t result = 0;
        std::string path = dir.file(name);
        EXPECT_TRUE(returns_within_a_second(dir.file("fifo.sav"), [&] {
            result = load_game(&board, path.c_str());
        })) << name;
        EXPECT_NE(result, 0) << name;
        EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0) << name;
    }
}

} // namespace
