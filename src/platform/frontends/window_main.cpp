// build/ninegrid: the game on an emulated PC with VGA and a mouse, shown in
// an SDL window. The command line is the game's own; the program directory
// (where the data files and the saved game live) is the directory of the
// executable, with symbolic links resolved.
#include "app/main.h"
#include "platform/machine/machine.h"
#include "window_host.h"

#include <climits>
#include <unistd.h>

int main(int argc, char** argv) {
    static char program_path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", program_path, sizeof program_path - 1);
    // A path that filled the buffer may have been cut: better none.
    bool known = length > 0 && length < static_cast<ssize_t>(sizeof program_path - 1);
    if (known) {
        program_path[length] = 0;
    }

    machine_config config = machine_default_config();
    config.has_vga = true;
    config.has_mouse = true;
    config.program_path = known ? program_path : nullptr;
    config.clock = MACHINE_CLOCK_REAL;
    machine_host host = window_host_start();
    machine_power_on(&config, &host);

    int status = ninegrid_main(argc, argv);
    window_host_finish();
    return status;
}
