// What the Linux front ends do with their command line before the game
// sees it: the usual --help and --version, and a puzzle library named
// without a directory that lies in the game directory rather than here.
#pragma once

#include <string>
#include <vector>

// The question a command line asks instead of starting the game.
enum class host_args_question { none, help, version };

// --help, -h or --version as any argument (the first one found wins):
// which; none otherwise.
host_args_question host_args_asked(int argc, const char* const* argv);

// A game argument as the game should get it: a name with no directory part
// that names nothing in the current directory but a file in game_dir
// becomes that file's path; anything else (an option, a path, a name found
// here or nowhere) comes back as it is, so the game's own answer to it
// stays the same.
std::string host_args_library(const std::string& argument, const std::string& game_dir);

// The command line the game gets: program_path as argv[0], then each of
// words as host_args_library makes it (words is changed in place and must
// outlive the answer, which points into it and program_path), then a null.
std::vector<char*> host_args_for_game(std::string* program_path, std::vector<std::string>* words,
                                      const std::string& game_dir);

// The game's own options and where its files are, for the front ends'
// --help texts.
extern const char HOST_ARGS_GAME_HELP[];
