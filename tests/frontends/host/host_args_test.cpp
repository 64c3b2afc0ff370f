// The front ends' command line before the game's: --help and --version,
// and a library named without a directory, looked for in the game
// directory only when the current directory has nothing by that name.
#include "host_args.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(HostArgs, HelpAndVersionAnywhereOnTheLine) {
    struct {
        std::vector<const char*> argv;
        host_args_question asked;
    } cases[] = {
        {{"ninegrid"}, host_args_question::none},
        {{"ninegrid", "--help"}, host_args_question::help},
        {{"ninegrid", "-h"}, host_args_question::help},
        {{"ninegrid", "/cga", "--version"}, host_args_question::version},
        {{"ninegrid", "--version", "--help"}, host_args_question::version},
        {{"ninegrid", "/?"}, host_args_question::none},
        {{"ninegrid", "--helpful.lev"}, host_args_question::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host_args_asked(static_cast<int>(c.argv.size()), c.argv.data()), c.asked)
            << c.argv.back();
    }
}

// Runs with the current directory `here` and puts it back.
struct in_directory {
    fs::path before = fs::current_path();
    explicit in_directory(const fs::path& here) { fs::current_path(here); }
    ~in_directory() { fs::current_path(before); }
    in_directory(const in_directory&) = delete;
    in_directory& operator=(const in_directory&) = delete;
};

TEST(HostArgs, BareLibraryNamesAreFoundInTheGameDirectory) {
    temp_dir dir;
    fs::path game = dir.path / "game";
    fs::path here = dir.path / "here";
    fs::create_directories(game / "sub");
    fs::create_directories(here);
    for (const char* name : {"easy.lev", "both.lev", "sub/deep.lev"}) {
        std::ofstream(game / name) << name;
    }
    std::ofstream(here / "both.lev") << "mine";
    fs::create_symlink("nowhere", here / "dangling.lev");
    fs::create_directory(game / "folder.lev");
    in_directory cd(here);

    std::string easy = (game / "easy.lev").string();
    struct {
        const char* argument;
        std::string expected;
    } cases[] = {
        {"easy.lev", easy},               // only there
        {"both.lev", "both.lev"},         // here first
        {"dangling.lev", "dangling.lev"}, // something by that name is here
        {"nosuch.lev", "nosuch.lev"},     // nowhere: the game's own error
        {"folder.lev", "folder.lev"},     // no file there
        {"./easy.lev", "./easy.lev"},     // a path is taken as typed
        {"sub/deep.lev", "sub/deep.lev"}, // so is one with a directory
        {"/cga", "/cga"},                 // options go through
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host_args_library(c.argument, game.string()), c.expected) << c.argument;
    }
}

// The game's command line: its own path first, the libraries looked up as
// above, options as they are, and the null that ends an argv.
TEST(HostArgs, TheGameGetsItsPathThenTheArgumentsLookedUp) {
    temp_dir dir;
    fs::path game = dir.path / "game";
    fs::create_directories(game);
    std::ofstream(game / "easy.lev") << "easy";
    in_directory cd(dir.path);

    std::string program = (game / "ninegrid").string();
    std::vector<std::string> words = {"/cga", "easy.lev"};
    std::vector<char*> argv = host_args_for_game(&program, &words, game.string());
    ASSERT_EQ(argv.size(), 4u);
    EXPECT_STREQ(argv[0], program.c_str());
    EXPECT_STREQ(argv[1], "/cga");
    EXPECT_STREQ(argv[2], (game / "easy.lev").c_str());
    EXPECT_EQ(argv[3], nullptr);
}

} // namespace
