// The second half of the main routine: from the first loaded puzzle to the
// end of the program.
//
// Chooses the adapter, checks for the mouse, opens the screen and paints the
// background, then polls keys and clicks, hands them to the player
// commands, redraws, plays the win sequence on a solved board, and shuts
// down after ESC.
#pragma once

#include <cstdint>

struct game_board;

// Plays from the first puzzle in board to the end: options are the OPT_*
// flags of the command line; path_buffer (PATH_BUFFER_SIZE characters)
// starts with the program's directory of directory_length characters, and
// its file-name part is overwritten for the data files; library_path stays
// valid for the whole run. Answers the exit status, 0 on every way out: no
// mouse and no video mode print their error line, ESC prints the exit
// banner after the previous video mode is back.
int game_loop(int16_t options, game_board* board, char* path_buffer, int16_t directory_length,
              const char* library_path);
