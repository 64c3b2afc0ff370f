// build/ninegrid: the game on an emulated PC with VGA and a mouse, shown in
// an SDL window. The command line is the game's own; the program directory
// (where the data files and the saved game live) is chosen by host_dir: the
// executable's own, or the player's directory of an installed game.
#include "app/main.h"
#include "frontends/host/host_dir.h"
#include "platform/machine/machine.h"
#include "window_host.h"

#include <string>

int main(int argc, char** argv) {
    static std::string program_path;
    program_path = host_dir_for_this_program() + "/ninegrid";

    machine_config config = machine_default_config();
    config.has_vga = true;
    config.has_mouse = true;
    config.program_path = program_path.c_str();
    config.clock = MACHINE_CLOCK_REAL;
    machine_host host = window_host_start();
    machine_power_on(&config, &host);

    int status = ninegrid_main(argc, argv);
    window_host_finish();
    return status;
}
