// Which host directory the Linux front ends hand to the emulated PC as the
// program's own directory, where the game reads its data and writes its
// saved game.
//
// A build tree or a portable copy keeps the data beside the executable and
// can be written: that directory is used. An installed game keeps its data
// read-only in DATADIR/ninegrid, found relative to the executable, so each
// player gets a directory of their own ($XDG_DATA_HOME/ninegrid, by default
// ~/.local/share/ninegrid) with links to the data files, and the saved game
// lands there. When that directory cannot be set up, the data directory is
// used and the caller is told why, so that a failed save is no surprise.
#pragma once

#include <string>

// What of the environment the choice depends on; null: unset.
struct host_dir_env {
    const char* xdg_data_home;
    const char* home;
};

struct host_dir_choice {
    std::string directory; // the program directory, without a trailing slash
    std::string warning;   // empty, or why the per-user directory is not used
};

// The directory of the running executable, symbolic links resolved; "."
// when it cannot be read.
std::string host_dir_of_executable();

// The environment of this process.
host_dir_env host_dir_current_env();

// The per-user directory: $XDG_DATA_HOME/ninegrid when that is an absolute
// path, else $HOME/.local/share/ninegrid when HOME is absolute; empty when
// neither is usable.
std::string host_dir_user(const host_dir_env& env);

// Whether a directory holds the game's data, links followed: its puzzle
// library as a regular file (the picture file may be missing; the game
// plays without it).
bool host_dir_has_data(const std::string& directory);

// Makes user_dir with its parents and links every file of data_dir into it
// that it lacks. A link left by an older install is pointed anew; a file of
// the player's own (a saved game, their own artwork) is left alone. Answers
// whether user_dir then holds the data and can be written; error says why
// not. A user_dir too long for the game's path buffer with a file name
// behind it is refused before anything is made.
bool host_dir_prepare(const std::string& user_dir, const std::string& data_dir, std::string* error);

// The program directory for an executable in exe_dir, whose installed data
// lies at data_from_exe (a path relative to exe_dir, such as
// "../share/ninegrid").
host_dir_choice host_dir_choose(const std::string& exe_dir, const char* data_from_exe,
                                const host_dir_env& env);

// host_dir_choose for this process and the install layout it was built
// for, with a warning on standard error when the per-user directory is not
// used. Answers the program directory.
std::string host_dir_for_this_program();
