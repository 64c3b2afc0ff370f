// The game on a web page: the emulated PC with VGA and a mouse, compiled to
// WebAssembly. The page's glue (ninegrid.js, beside this file) turns the
// query string into the game's command line and fetches the data files;
// they are put into the program directory here, which is also the current
// directory, so a library named on the command line is found there too.
#include "app/main.h"
#include "platform/machine/machine.h"
#include "web_host.h"

#include <emscripten/emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

EM_JS(void, web_install_files, (const char* directory),
      { Module.ninegridPage.installFiles(UTF8ToString(directory)); });

namespace {

constexpr const char* PROGRAM_DIRECTORY = "/ninegrid";
constexpr const char* PROGRAM_PATH = "/ninegrid/ninegrid";
constexpr const char* SAVE_PATH = "/ninegrid/ninegrid.sav";

} // namespace

int main(int argc, char** argv) {
    mkdir(PROGRAM_DIRECTORY, 0755);
    web_install_files(PROGRAM_DIRECTORY);
    chdir(PROGRAM_DIRECTORY);

    machine_config config = machine_default_config();
    config.has_vga = true;
    config.has_mouse = true;
    config.program_path = PROGRAM_PATH;
    config.clock = MACHINE_CLOCK_REAL;
    machine_host host = web_host_start(SAVE_PATH);
    machine_power_on(&config, &host);

    int status = ninegrid_main(argc, argv);
    web_host_finish(status);
    return status;
}
