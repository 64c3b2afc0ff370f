// The main routine: start-up up to the first puzzle, then the game.
//
// All state of the run lives here and is handed on by pointer: the option
// flags, the board, the path buffer with the program directory at its
// start, and the puzzle library path.
#include "app/main.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/game_loop.h"
#include "app/startup.h"
#include "app/stdout_texts.h"
#include "files/library.h"
#include "game/board.h"
#include "game/random.h"

int ninegrid_main(int argc, char** argv) {
    const char* library_path = nullptr;
    int16_t argument_count = argc > INT16_MAX ? INT16_MAX : static_cast<int16_t>(argc);
    int16_t flags = parse_options(argument_count, argv, &library_path);
    if (flags < 0) {
        text_write_line(TEXT_USAGE);
        return 0;
    }

    random_seed(static_cast<uint16_t>(time_seed() & 0xFFFF));

    // The other data files are always looked for beside the program, also
    // when the library was named on the command line.
    char path_buffer[PATH_BUFFER_SIZE];
    int16_t directory_length = program_directory(path_buffer);

    // The library's own copy of its path: the path buffer gets the other
    // files' names later.
    char* library_copy = nullptr;
    if (!(flags & OPT_LEVEL_FILE)) {
        path_append(path_buffer, directory_length, "ninegrid.lev");
        size_t size = strlen(path_buffer) + 1;
        library_copy = static_cast<char*>(malloc(size));
        if (!library_copy) {
            text_write_formatted(TEXT_ERROR_LEVEL_DATA, path_buffer);
            return 1;
        }
        memcpy(library_copy, path_buffer, size);
        library_path = library_copy;
    }

    game_board board;
    if (load_random_puzzle(&board, library_path) != 0) {
        text_write_formatted(TEXT_ERROR_LEVEL_DATA, library_path);
        free(library_copy);
        return 1;
    }

    int status = game_loop(flags, &board, path_buffer, directory_length, library_path);
    free(library_copy);
    return status;
}
