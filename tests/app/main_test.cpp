// The main routine's start-up as the user sees it: what it writes and the
// exit status, with the program in a directory of its own.
#include "app/main.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/version.h"
#include "files/library.h"
#include "game/random.h"
#include "platform/machine/machine.h"
#include "support/machine_power.h"
#include "support/temp_dir.h"

namespace {

const char USAGE[] = "Ninegrid v" NINEGRID_VERSION "\n"
                     "Copyright (C) 2026 the Ninegrid developers\n"
                     "\n"
                     "  Usage: NINEGRID [options] [levels.lev]\n"
                     "\n"
                     "Available options:\n"
                     "  /nodbuf  Disable video double buffering. Use this if you don't have\n"
                     "           enough conventional memory or if your CPU is very slow.\n"
                     "\n"
                     "  /cga     Force CGA mode\n"
                     "\n";

const char BANNER[] = "Ninegrid v" NINEGRID_VERSION "\n"
                      "Copyright (C) 2026 the Ninegrid developers\n"
                      "\n"
                      " " NINEGRID_HOME_PAGE "\n"
                      "\n"
                      "Ninegrid is free software under the MIT License.\n"
                      "See readme.txt for details.\n"
                      "\n";

// 18:12:16, 65536 seconds after midnight: the seed is 0, whose first draws
// are 0, 346 and 130.
constexpr uint32_t SEED_ZERO_TIME = 65536u * 100u;

class MainTest : public testing::Test {
  protected:
    temp_dir dir;
    std::string program = dir.file("ninegrid");
    std::string output;
    std::string old_directory;

    void SetUp() override {
        // Bare file names are looked for in the current directory: make it
        // an empty one.
        std::vector<char> cwd(4096);
        ASSERT_NE(getcwd(cwd.data(), cwd.size()), nullptr);
        old_directory = cwd.data();
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(old_directory.c_str()), 0); }

    static void capture(void* context, const char* text, size_t length) {
        static_cast<std::string*>(context)->append(text, length);
    }

    // Once the game runs, the player presses ESC at the first chance the
    // game gives: keys typed before the screen is up are discarded.
    static void press_escape(void* /*context*/, machine_activity /*since*/) {
        if (machine_key_count() == 0) {
            machine_key_push(27, 0x01);
        }
    }

    int run(std::vector<std::string> arguments, const char* program_path) {
        machine_config config = machine_still_clock_config(SEED_ZERO_TIME);
        config.program_path = program_path;
        machine_host host = {};
        host.context = &output;
        host.write_stdout = capture;
        host.idle = press_escape;
        machine_test_power_on(config, &host);
        arguments.insert(arguments.begin(), "ninegrid");
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        return ninegrid_main(static_cast<int>(arguments.size()), argv.data());
    }

    void write_library(const std::string& file) {
        std::vector<uint8_t> record(LIBRARY_RECORD_SIZE, 0);
        record[0] = 0x12; // a given 1 and 2 at the top left
        write_bytes(file, record);
    }
};

TEST_F(MainTest, BadCommandLinesWriteUsage) {
    // "/" and "/tmp" exist, but as directories: options, so bad ones.
    for (const char* bad : {"/CGA", "/NODBUF", "/help", "/", "/tmp"}) {
        output.clear();
        random_seed(555);
        EXPECT_EQ(run({bad}, program.c_str()), 0) << bad;
        EXPECT_EQ(output, USAGE) << bad;
        EXPECT_EQ(random_next(), 28359) << "not seeded before the usage text"; // seed 555's first
    }
    output.clear();
    EXPECT_EQ(run({"a.lev", "b.lev"}, program.c_str()), 0);
    EXPECT_EQ(output, USAGE);
}

TEST_F(MainTest, MissingLibraryGivenOnCommandLine) {
    EXPECT_EQ(run({"nosuch.lev"}, program.c_str()), 1);
    EXPECT_EQ(output, "Error: failed to load level data 'nosuch.lev'\n");
}

TEST_F(MainTest, MissingLibraryBesideTheProgram) {
    EXPECT_EQ(run({}, program.c_str()), 1);
    EXPECT_EQ(output,
              "Error: failed to load level data '" + dir.path.string() + "/ninegrid.lev'\n");
}

TEST_F(MainTest, UnusableLibraryBesideTheProgram) {
    write_bytes(dir.file("ninegrid.lev"), std::vector<uint8_t>(40, 0));
    EXPECT_EQ(run({"/cga"}, program.c_str()), 1);
    EXPECT_EQ(output,
              "Error: failed to load level data '" + dir.path.string() + "/ninegrid.lev'\n");
}

TEST_F(MainTest, NoProgramPathLooksInTheCurrentDirectory) {
    EXPECT_EQ(run({}, nullptr), 1);
    EXPECT_EQ(output, "Error: failed to load level data 'ninegrid.lev'\n");
    output.clear();
    write_library("ninegrid.lev");
    EXPECT_EQ(run({}, nullptr), 0);
    EXPECT_EQ(output, BANNER);
}

TEST_F(MainTest, LibraryBesideTheProgramStartsAndEndsWithBanner) {
    write_library(dir.file("ninegrid.lev"));
    random_seed(555);
    EXPECT_EQ(run({}, program.c_str()), 0);
    EXPECT_EQ(output, BANNER);
    // Seeded from the time of day (seed 0), then two draws by the load.
    EXPECT_EQ(random_next(), 130);
}

TEST_F(MainTest, LibraryOnCommandLineIsUsedAsTyped) {
    std::filesystem::create_directory(dir.file("sub"));
    write_library(dir.file("sub/mine.lev"));
    EXPECT_EQ(run({"/nodbuf", "sub/mine.lev"}, program.c_str()), 0);
    EXPECT_EQ(output, BANNER);
    output.clear();
    // Absolute: accepted although it begins with a slash.
    EXPECT_EQ(run({dir.file("sub/mine.lev")}, program.c_str()), 0);
    EXPECT_EQ(output, BANNER);
    output.clear();
    EXPECT_EQ(run({dir.file("sub/none.lev")}, program.c_str()), 0);
    EXPECT_EQ(output, USAGE);
}

} // namespace
