// Start-up services: the command line, the seed, the program directory and
// the path buffer.
#include "app/startup.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/machine/machine.h"
#include "support/fifo.h"
#include "support/machine_power.h"
#include "support/temp_dir.h"

namespace {

struct options_case {
    std::vector<std::string> arguments; // after the program name
    int16_t flags;
    const char* path; // expected path argument, null: left alone
};

// Puts the program name first, so parse_options sees one more argument than the row lists. It
// hands over a sentinel pointer; when no path is expected, the test demands that very pointer
// back, which shows nothing was written to it.
void check_options(const options_case& c) {
    std::vector<const char*> argv = {"ninegrid"};
    for (const std::string& argument : c.arguments) {
        argv.push_back(argument.c_str());
    }
    const char* untouched = "untouched";
    const char* path = untouched;
    std::string label;
    for (const std::string& argument : c.arguments) {
        label += "'" + argument + "' ";
    }
    EXPECT_EQ(parse_options(static_cast<int16_t>(argv.size()), argv.data(), &path), c.flags)
        << label;
    if (c.path) {
        EXPECT_STREQ(path, c.path) << label;
    } else {
        EXPECT_EQ(path, untouched) << label;
    }
}

// The rows show the flags combine as bits: /nodbuf and /cga give 3, and a level file on top gives
// 7. Options match in lower case only and may repeat. A word without a leading slash is the path.
// A second path or an unknown option after it refuses the line, but the first path stays written.
TEST(ParseOptionsTest, Table) {
    const options_case cases[] = {
        {{}, 0, nullptr},
        {{"/nodbuf"}, OPT_NO_DOUBLE_BUFFER, nullptr},
        {{"/cga"}, OPT_CGA, nullptr},
        {{"/CGA"}, -1, nullptr},
        {{"/NODBUF"}, -1, nullptr},
        {{"/cga", "/cga", "/nodbuf"}, 3, nullptr},
        {{"levels.lev"}, OPT_LEVEL_FILE, "levels.lev"},
        {{"/nodbuf", "levels.lev", "/cga"}, 7, "levels.lev"},
        {{"a.lev", "b.lev"}, -1, "a.lev"},
        {{"a.lev", "/x"}, -1, "a.lev"},
        {{"/x", "a.lev"}, -1, nullptr}, // the arguments behind a bad one are not read
        {{"-cga"}, OPT_LEVEL_FILE, "-cga"},
        {{"/nosuch/dir/levels.lev"}, -1, nullptr},
        {{"/"}, -1, nullptr}, // a directory is no library
        {{"/tmp/"}, -1, nullptr},
    };
    for (const options_case& c : cases) {
        check_options(c);
    }
}

// An absolute path begins with a slash like an option. It counts as the path only when it names an
// existing file; a missing file, a directory or a FIFO is refused as an unknown option.
TEST(ParseOptionsTest, AbsolutePathOfExistingFileIsThePath) {
    temp_dir dir;
    std::string file = dir.file("levels.lev");
    write_bytes(file, {1, 2, 3});
    // Checks the premise: a relative temporary directory would give a file without a leading
    // slash, and the rows would test nothing new.
    ASSERT_EQ(file[0], '/');
    check_options({{file}, OPT_LEVEL_FILE, file.c_str()});
    check_options({{"/cga", file, "/nodbuf"}, 7, file.c_str()});
    check_options({{file, "other.lev"}, -1, file.c_str()});
    // Whichever path comes first is stored, and the second refuses the line.
    check_options({{"other.lev", file}, -1, "other.lev"});
    check_options({{dir.file("missing.lev")}, -1, nullptr});
    check_options({{dir.path.string()}, -1, nullptr});
    // A FIFO is no file to play from: taken for an unknown option at once,
    // without waiting for a writer.
    std::string fifo = dir.file("fifo.lev");
    ASSERT_TRUE(make_fifo(fifo));
    EXPECT_TRUE(returns_within_a_second(fifo, [&] { check_options({{fifo}, -1, nullptr}); }));
}

// Powers the machine on with a virtual clock standing still at a time of
// day and the given program path.
void power_on(uint32_t hundredths, const char* program_path) {
    machine_config config = machine_still_clock_config(hundredths);
    config.program_path = program_path;
    machine_test_power_on(config);
}

// time_seed gives whole seconds since midnight, dropping the hundredths: 12:34:56.50 is 4529650
// hundredths, so 45296 seconds.
TEST(TimeSeedTest, SecondsSinceMidnight) {
    struct {
        uint32_t hundredths;
        uint32_t seconds;
    } cases[] = {
        {0, 0},
        {99, 0}, // hundredths do not count
        {(18 * 3600 + 12 * 60 + 16) * 100, 65536},
        {(23 * 3600 + 59 * 60 + 59) * 100 + 99, 86399},
        {(12 * 3600 + 34 * 60 + 56) * 100 + 50, 45296},
    };
    for (const auto& c : cases) {
        power_on(c.hundredths, nullptr);
        EXPECT_EQ(time_seed(), c.seconds) << c.hundredths;
    }
    // 23:59:59 is 86399 seconds, whose low 16 bits are 86399 - 65536 = 20863; the 18:12:16 row,
    // exactly 65536, is where they wrap to 0.
    power_on((23 * 3600 + 59 * 60 + 59) * 100, nullptr);
    EXPECT_EQ(time_seed() & 0xFFFF, 20863u);
}

// The directory is the program path up to and including its last slash, with its length returned.
// No slash, an empty path or no path gives an empty string of length 0.
TEST(ProgramDirectoryTest, Table) {
    struct {
        const char* program_path;
        const char* directory;
    } cases[] = {
        {"/games/ninegrid/ninegrid", "/games/ninegrid/"},
        {"/ninegrid", "/"},
        {"ninegrid", ""},
        {"", ""},
        {"rel/dir/ninegrid", "rel/dir/"},
        {"/games/", "/games/"},
        {nullptr, ""},
    };
    for (const auto& c : cases) {
        power_on(0, c.program_path);
        char buffer[PATH_BUFFER_SIZE];
        // Prefilling with 'x' makes a missing terminator show as trailing x's in the string
        // comparison.
        std::memset(buffer, 'x', sizeof buffer);
        int16_t length = program_directory(buffer);
        const char* label = c.program_path ? c.program_path : "(none)";
        EXPECT_EQ(length, static_cast<int16_t>(std::strlen(c.directory))) << label;
        EXPECT_STREQ(buffer, c.directory) << label;
    }
}

TEST(ProgramDirectoryTest, PathLongerThanTheBufferIsCut) {
    // Paths of PATH_BUFFER_SIZE characters, the longest the platform hands
    // over. The copy stops after PATH_BUFFER_SIZE-1 of them, so a separator
    // in the last position is not seen.
    std::string path = "/" + std::string(PATH_BUFFER_SIZE - 6, 'a') + "/bbb/";
    ASSERT_EQ(path.size(), static_cast<size_t>(PATH_BUFFER_SIZE));
    ASSERT_EQ(path[PATH_BUFFER_SIZE - 5], '/');
    // The slash at index PATH_BUFFER_SIZE-5 is the last one copied, so the directory has length
    // PATH_BUFFER_SIZE-4.
    power_on(0, path.c_str());
    char buffer[PATH_BUFFER_SIZE];
    int16_t length = program_directory(buffer);
    EXPECT_EQ(length, PATH_BUFFER_SIZE - 4);
    EXPECT_TRUE(std::string(buffer) == path.substr(0, PATH_BUFFER_SIZE - 4));

    // The last separator within reach: the directory fills the buffer.
    std::string full = "/" + std::string(PATH_BUFFER_SIZE - 3, 'c') + "/n";
    ASSERT_EQ(full.size(), static_cast<size_t>(PATH_BUFFER_SIZE));
    // Its slash sits at index PATH_BUFFER_SIZE-2, the last copied position, so the terminator
    // takes the final byte.
    power_on(0, full.c_str());
    length = program_directory(buffer);
    EXPECT_EQ(length, PATH_BUFFER_SIZE - 1);
    EXPECT_TRUE(std::string(buffer) == full.substr(0, PATH_BUFFER_SIZE - 1));
}

// The name is cut so the terminator lands no later than index PATH_BUFFER_SIZE-2: from
// PATH_BUFFER_SIZE-3, "ab" keeps only "a". A start already past that point, as PATH_BUFFER_SIZE-1,
// writes nothing and puts the terminator at start.
TEST(PathAppendTest, Table) {
    struct {
        int16_t start;
        const char* name;
        int16_t end; // position of the terminating zero
    } cases[] = {
        {0, "ninegrid.lev", 12},
        {0, "", 0},
        {10, "ninegrid.dat", 22},
        {PATH_BUFFER_SIZE - 5, "ninegrid.lev", PATH_BUFFER_SIZE - 2},
        {PATH_BUFFER_SIZE - 3, "ab", PATH_BUFFER_SIZE - 2},
        {PATH_BUFFER_SIZE - 4, "ab", PATH_BUFFER_SIZE - 2},
        {PATH_BUFFER_SIZE - 2, "ninegrid.lev", PATH_BUFFER_SIZE - 2},
        {PATH_BUFFER_SIZE - 1, "ninegrid.lev", PATH_BUFFER_SIZE - 1},
    };
    for (const auto& c : cases) {
        // A byte past the buffer, also 'x', catches any write beyond its end; the x's before start
        // must survive too.
        std::vector<char> buffer(PATH_BUFFER_SIZE + 1, 'x');
        path_append(buffer.data(), c.start, c.name);
        EXPECT_EQ(buffer[static_cast<size_t>(c.end)], '\0') << c.start << " " << c.name;
        std::string written(buffer.data() + c.start, buffer.data() + c.end);
        EXPECT_EQ(written, std::string(c.name).substr(0, written.size()));
        EXPECT_EQ(written.size(),
                  std::min<size_t>(std::strlen(c.name), static_cast<size_t>(c.end - c.start)));
        EXPECT_EQ(std::string(buffer.data(), static_cast<size_t>(c.start)),
                  std::string(static_cast<size_t>(c.start), 'x'));
        EXPECT_EQ(buffer[PATH_BUFFER_SIZE], 'x') << "nothing past the buffer";
    }
}

// The start is the length of the directory already in the buffer, 7 for "/games/", so one
// directory serves several file names.
TEST(PathAppendTest, EachNameReplacesTheOneBefore) {
    char buffer[PATH_BUFFER_SIZE] = "/games/";
    path_append(buffer, 7, "ninegrid.lev");
    EXPECT_STREQ(buffer, "/games/ninegrid.lev");
    path_append(buffer, 7, "x.dat");
    EXPECT_STREQ(buffer, "/games/x.dat");
}

} // namespace
