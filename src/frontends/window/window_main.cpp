// build/ninegrid: the game on an emulated PC with VGA and a mouse, shown in
// an SDL window. The command line is the game's own, but for --help and
// --version, answered before the game starts, and a library named without
// a directory, looked for in the game directory too. That program
// directory (where the data files and the saved game live) is chosen by
// host_dir: the executable's own, or the player's directory of an
// installed game.
#include "app/main.h"
#include "app/version.h"
#include "frontends/host/host_args.h"
#include "frontends/host/host_dir.h"
#include "platform/machine/machine.h"
#include "window_host.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* USAGE =
    "Usage: ninegrid [/nodbuf] [/cga] [LIBRARY.lev]\n"
    "       ninegrid --help | --version\n"
    "\n"
    "Ninegrid, a number-placement puzzle on a 9x9 grid, played with the mouse in\n"
    "a window on a small emulated PC.\n"
    "\n";

constexpr const char* WINDOW_HELP =
    "\n"
    "Keys: 1-9 select a digit, SPACE the next digit, C clear, N new game, F1 help,\n"
    "F5 save, F7 load, ESC quit. F11 or Alt+Enter toggle fullscreen. Closing the\n"
    "window, Ctrl+C or SIGTERM end the game as ESC does.\n";

} // namespace

int main(int argc, char** argv) {
    switch (host_args_asked(argc, argv)) {
    case host_args_question::help:
        std::fputs(USAGE, stdout);
        std::fputs(HOST_ARGS_GAME_HELP, stdout);
        std::fputs(WINDOW_HELP, stdout);
        return 0;
    case host_args_question::version:
        std::fputs("ninegrid " NINEGRID_VERSION "\n", stdout);
        return 0;
    case host_args_question::none:
        break;
    }
    static std::string directory;
    static std::string program_path;
    directory = host_dir_for_this_program();
    program_path = directory + "/ninegrid";

    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::vector<char*> game_argv = host_args_for_game(&program_path, &arguments, directory);

    machine_config config = machine_default_config();
    config.has_vga = true;
    config.has_mouse = true;
    config.program_path = program_path.c_str();
    config.clock = MACHINE_CLOCK_REAL;
    machine_host host = window_host_start();
    machine_power_on(&config, &host);

    int status = ninegrid_main(static_cast<int>(game_argv.size() - 1), game_argv.data());
    window_host_finish();
    return status;
}
