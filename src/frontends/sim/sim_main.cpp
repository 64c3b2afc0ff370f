// ninegrid-sim: the game on the emulated PC without a window.
//
// Runs the game's own main routine with scripted input and writes
// screenshots and the game's standard output; for tests, demos and bug
// reports. The script is read and checked whole before the game starts. Each
// step of it is carried out when the program next yields (the game loop
// yields at the start of every pass, its waits on every turn), so a shot
// shows everything before it handled and drawn. The clock is virtual and
// moves by a small fixed step, so pauses pass quickly and a run with the
// same --time repeats exactly.
//
// Exit status: the game's own; 2 for a bad command line or script (before
// the game starts); 3 when the script is used up while the game still waits
// for input; 4 when a shot cannot be written, or the script ends with a
// pauseshot still waiting for its pause.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/main.h"
#include "app/version.h"
#include "frontends/host/host_args.h"
#include "frontends/host/host_dir.h"
#include "platform/machine/machine.h"
#include "platform/pc.h"
#include "png/indexed_png.h"
#include "sim_script.h"

namespace {

constexpr const char* USAGE =
    "usage: ninegrid-sim [options] [-- game arguments]\n"
    "       ninegrid-sim --help | --version\n"
    "  --script FILE       input script (none: no input at all)\n"
    "  --exe-dir DIR       the directory the program runs from (its path is\n"
    "                      DIR/ninegrid); default: as the game chooses it\n"
    "  --time HH:MM:SS     the time of day at start-up (default: now)\n"
    "  --cga-only          the machine has no VGA adapter\n"
    "  --no-mouse          the machine has no mouse driver\n"
    "  --no-program-path   the environment block holds no program path\n";

constexpr int EXIT_BAD_USAGE = 2;
constexpr int EXIT_SCRIPT_ENDED = 3;
constexpr int EXIT_SHOT_FAILED = 4;

// Hundredths of a second the virtual clock moves on at every clock read and
// every yield: a one-second pause then takes some fifty turns.
constexpr uint32_t CLOCK_STEP_HUNDREDTHS = 1;

struct sim_options {
    std::string script_path;
    bool has_script = false;
    std::string exe_dir;
    bool has_time = false;
    uint32_t start_hundredths = 0;
    bool cga_only = false;
    bool no_mouse = false;
    bool no_program_path = false;
    std::vector<std::string> game_arguments;
};

struct sim_run {
    std::vector<sim_step> steps;
    size_t next = 0;
    // Files of pauseshot lines waiting for a timed pause, one per pause.
    std::deque<std::string> pause_shots;
    bool in_pause = false; // the last yield belonged to a timed pause
};

[[noreturn]] void quit(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    // Straight out from inside the game's yield: its frames are never
    // resumed, so nothing of it is to be unwound or released.
    std::_Exit(status);
}

bool parse_arguments(int argc, char** argv, sim_options* options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--") {
            for (++i; i < argc; ++i) {
                options->game_arguments.push_back(argv[i]);
            }
            break;
        }
        bool takes_value =
            argument == "--script" || argument == "--exe-dir" || argument == "--time";
        if (takes_value && i + 1 >= argc) {
            *error = argument + " needs a value";
            return false;
        }
        if (argument == "--script") {
            options->script_path = argv[++i];
            options->has_script = true;
        } else if (argument == "--exe-dir") {
            options->exe_dir = argv[++i];
        } else if (argument == "--time") {
            if (!sim_parse_time(argv[++i], &options->start_hundredths)) {
                *error = std::string("--time takes HH:MM:SS, not '") + argv[i] + "'";
                return false;
            }
            options->has_time = true;
        } else if (argument == "--cga-only") {
            options->cga_only = true;
        } else if (argument == "--no-mouse") {
            options->no_mouse = true;
        } else if (argument == "--no-program-path") {
            options->no_program_path = true;
        } else {
            *error = "unknown option '" + argument + "'";
            return false;
        }
    }
    return true;
}

void take_shot(const std::string& file) {
    static uint8_t indices[PC_SCREEN_WIDTH * PC_SCREEN_HEIGHT];
    static uint8_t rgb[768];
    if (!machine_display(indices, rgb)) {
        std::fprintf(stderr, "ninegrid-sim: shot %s: the display is in a text mode\n",
                     file.c_str());
        quit(EXIT_SHOT_FAILED);
    }
    std::string error;
    if (!png_write_indexed(file.c_str(), PC_SCREEN_WIDTH, PC_SCREEN_HEIGHT, indices, rgb, 256,
                           &error)) {
        std::fprintf(stderr, "ninegrid-sim: shot %s: %s\n", file.c_str(), error.c_str());
        quit(EXIT_SHOT_FAILED);
    }
}

void carry_out(const sim_input& input, sim_run* run) {
    // The mouse driver counts two units per pixel across the screen.
    int x = input.x * 2;
    switch (input.kind) {
    case sim_input_kind::key:
        machine_key_push(input.character, input.scan_code);
        break;
    case sim_input_kind::click:
        machine_mouse_move(x, input.y);
        machine_mouse_button(input.button, true);
        machine_mouse_button(input.button, false);
        break;
    case sim_input_kind::press:
    case sim_input_kind::release:
        machine_mouse_move(x, input.y);
        machine_mouse_button(input.button, input.kind == sim_input_kind::press);
        break;
    case sim_input_kind::move:
        machine_mouse_move(x, input.y);
        break;
    case sim_input_kind::wait:
        machine_clock_advance(input.milliseconds);
        break;
    case sim_input_kind::shot:
        take_shot(input.file);
        break;
    case sim_input_kind::pauseshot:
        run->pause_shots.push_back(input.file);
        break;
    }
}

// The machine's idle hook: one script step per yield while the program
// waits for input. A yield after the program has read the clock belongs to a
// timed pause, which ends by itself as the clock moves on: the script waits
// for it, so whatever follows a command is carried out after the command is
// done. Its first yield is where a pending pauseshot is taken: whatever the
// command drew before its pause is on the screen by then.
void on_idle(void* context, machine_activity since) {
    sim_run* run = static_cast<sim_run*>(context);
    if (since.clock_read) {
        if (!run->in_pause && !run->pause_shots.empty()) {
            take_shot(run->pause_shots.front());
            run->pause_shots.pop_front();
        }
        run->in_pause = true;
        return;
    }
    run->in_pause = false;
    if (run->next < run->steps.size()) {
        for (const sim_input& input : run->steps[run->next].inputs) {
            carry_out(input, run);
        }
        ++run->next;
        return;
    }
    // Keys still in the type-ahead buffer will be read without any more
    // script: let the game get to them first.
    if (machine_key_count() > 0) {
        return;
    }
    if (!run->pause_shots.empty()) {
        std::fprintf(stderr, "ninegrid-sim: pauseshot %s: the script ended before a timed pause\n",
                     run->pause_shots.front().c_str());
        quit(EXIT_SHOT_FAILED);
    }
    std::fprintf(stderr, "script ended while the game was waiting for input\n");
    quit(EXIT_SCRIPT_ENDED);
}

void on_stdout(void*, const char* text, size_t length) {
    std::fwrite(text, 1, length, stdout);
}

bool read_file(const std::string& path, std::string* text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream buffer;
    buffer << file.rdbuf();
    *text = buffer.str();
    return !file.bad();
}

// --help and --version among the runner's own options (before "--"):
// answered at once. Answers whether one was.
bool answered_question(int argc, char** argv) {
    int own = 1;
    while (own < argc && std::strcmp(argv[own], "--") != 0) {
        ++own;
    }
    switch (host_args_asked(own, argv)) {
    case host_args_question::help:
        std::printf("%s\nThe game arguments are the game's own:\n%s", USAGE, HOST_ARGS_GAME_HELP);
        return true;
    case host_args_question::version:
        std::fputs("ninegrid-sim " NINEGRID_VERSION "\n", stdout);
        return true;
    case host_args_question::none:
        break;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (answered_question(argc, argv)) {
        return 0;
    }
    sim_options options;
    std::string error;
    if (!parse_arguments(argc, argv, &options, &error)) {
        std::fprintf(stderr, "ninegrid-sim: %s\n%s", error.c_str(), USAGE);
        return EXIT_BAD_USAGE;
    }

    static sim_run run;
    if (options.has_script) {
        std::string text;
        if (!read_file(options.script_path, &text)) {
            std::fprintf(stderr, "ninegrid-sim: cannot read script %s\n",
                         options.script_path.c_str());
            return EXIT_BAD_USAGE;
        }
        if (!sim_parse_script(text, &run.steps, &error)) {
            std::fprintf(stderr, "ninegrid-sim: %s: %s\n", options.script_path.c_str(),
                         error.c_str());
            return EXIT_BAD_USAGE;
        }
    }

    std::string directory = options.exe_dir.empty() ? host_dir_for_this_program() : options.exe_dir;
    static std::string program_path;
    program_path = directory + (directory.ends_with('/') ? "" : "/") + "ninegrid";

    machine_config config = machine_default_config();
    config.has_vga = !options.cga_only;
    config.has_mouse = !options.no_mouse;
    config.program_path = options.no_program_path ? nullptr : program_path.c_str();
    config.clock = MACHINE_CLOCK_VIRTUAL;
    config.start_hundredths = options.has_time ? options.start_hundredths : sim_time_of_day();
    config.step_hundredths = CLOCK_STEP_HUNDREDTHS;

    machine_host host{};
    host.context = &run;
    host.idle = on_idle;
    host.write_stdout = on_stdout;
    machine_power_on(&config, &host);

    // The arguments after "--" are the game's.
    std::vector<char*> game_argv =
        host_args_for_game(&program_path, &options.game_arguments, directory);
    int status = ninegrid_main(static_cast<int>(game_argv.size() - 1), game_argv.data());
    std::fflush(stdout);
    return status;
}
