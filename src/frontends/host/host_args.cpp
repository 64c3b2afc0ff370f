// The command line of the Linux front ends before the game's own parsing.
#include "host_args.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// Printed after a front end's own usage, as ninegrid-sim's --help does under its own heading line.
// The options are written with a leading slash, which host_args_library relies on to pass them
// through unchanged.
const char HOST_ARGS_GAME_HELP[] =
    "  /nodbuf       draw straight to the screen, without an off-screen buffer\n"
    "  /cga          play in the 4-colour CGA mode\n"
    "  LIBRARY.lev   draw the puzzles from this library instead of ninegrid.lev;\n"
    "                a name without a directory that is no file in the current\n"
    "                directory is looked for in the game directory, which holds\n"
    "                easy.lev, medium.lev, hard.lev and expert.lev\n"
    "\n"
    "The game directory holds the game's data and its saved game, ninegrid.sav:\n"
    "the program's own directory when that holds the data and can be written,\n"
    "otherwise $XDG_DATA_HOME/ninegrid (by default ~/.local/share/ninegrid), made\n"
    "at the first start with links to the installed data.\n";

// Callers may pass a smaller argc to stop at "--", as ninegrid-sim does. Arguments are looked at
// in order and the first match returns, so "--version --help" answers version.
host_args_question host_args_asked(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            return host_args_question::help;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            return host_args_question::version;
        }
    }
    return host_args_question::none;
}

std::string host_args_library(const std::string& argument, const std::string& game_dir) {
    // Any slash counts as a directory part, so the game's options "/nodbuf" and "/cga" and any
    // real path come back unchanged, as does an empty word.
    if (argument.empty() || argument.find('/') != std::string::npos) {
        return argument;
    }
    std::error_code error;
    // Anything by that name here, even a dangling link, is what was meant.
    if (fs::exists(fs::symlink_status(argument, error))) {
        return argument;
    }
    fs::path there = fs::path(game_dir) / argument;
    // This check follows links, so a link to a file in game_dir qualifies. A directory or a
    // missing name there leaves the argument as it was.
    if (!fs::is_regular_file(there, error)) {
        return argument;
    }
    return there.string();
}

std::vector<char*> host_args_for_game(std::string* program_path, std::vector<std::string>* words,
                                      const std::string& game_dir) {
    // The char pointers point into the strings themselves, so neither program_path nor any element
    // of words may be reassigned or resized while the answer is used.
    std::vector<char*> argv = {program_path->data()};
    for (std::string& word : *words) {
        word = host_args_library(word, game_dir);
        argv.push_back(word.data());
    }
    // The null ends argv as a C main expects, so the caller passes size() - 1 as argc.
    argv.push_back(nullptr);
    return argv;
}
