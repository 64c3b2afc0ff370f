// The game loop: set-up of the screen, the polling loop, the win sequence
// and shutdown.
//
// One thread, one loop, no timers: every pass gives its time slice away
// first, then polls the keyboard and the mouse driver without waiting.
// Nothing is drawn in a pass that took no input.
#include "app/game_loop.h"

#include "app/commands.h"
#include "app/startup.h"
#include "app/stdout_texts.h"
#include "files/library.h"
#include "game/board.h"
#include "gfx/board_view.h"
#include "gfx/palette.h"
#include "gfx/picture.h"
#include "gfx/picture_file.h"
#include "gfx/screen_text.h"
#include "gfx/video.h"
#include "input/idle.h"
#include "input/keyboard.h"
#include "input/mouse.h"

namespace {

constexpr const char* PICTURE_FILE_NAME = "ninegrid.dat";

constexpr const char* WIN_MESSAGE = "  WELL DONE!  ";

// CGA: a diagonal dot pattern in magenta. Four rows are drawn, the rest of
// the screen repeats them; every other pixel stays 0 as video_open left it.
void paint_cga_background(video_surface* surface) {
    for (int16_t y = 0; y < 4; ++y) {
        for (int16_t x = y; x < PC_SCREEN_WIDTH; x = static_cast<int16_t>(x + 3)) {
            fill_hline(surface, x, y, 1, 2);
        }
    }
    for (int16_t y = 4; y < PC_SCREEN_HEIGHT; ++y) {
        cga_copy_line(surface, y, static_cast<int16_t>(y & 3));
    }
}

// VGA: colours 16..255 from the picture file, then the background picture.
// A missing file leaves both as they were.
void paint_vga_background(video_surface* surface, char* path_buffer, int16_t directory_length) {
    path_append(path_buffer, directory_length, PICTURE_FILE_NAME);
    load_palette_file(path_buffer, PICTURE_PALETTE_OFFSET, PICTURE_PALETTE_COLOURS,
                      PICTURE_PALETTE_FIRST);
    load_screen_picture(surface, path_buffer);
}

void show_congratulation(video_surface* surface, int16_t options, char* path_buffer,
                         int16_t directory_length) {
    if (options & OPT_CGA) {
        // Straight onto the screen, also with a buffer: the next flip or
        // the repaint of the new puzzle removes it.
        print_message_box(WIN_MESSAGE);
        return;
    }
    path_append(path_buffer, directory_length, PICTURE_FILE_NAME);
    video_begin_draw(surface);
    draw_picture_file(surface, path_buffer, PICTURE_CONGRATULATION_OFFSET, PICTURE_CONGRATULATION_X,
                      PICTURE_CONGRATULATION_Y, PICTURE_CONGRATULATION_WIDTH,
                      PICTURE_CONGRATULATION_HEIGHT, 0, PICTURE_CONGRATULATION_TRANSPARENT, 255);
    video_end_draw(surface);
}

// Chooses the adapter, checks for the mouse, opens the screen, paints the
// background and the whole board. Null (its error line written) when there
// is no mouse or no video mode; *options gets OPT_CGA without a VGA.
video_surface* open_screen(int16_t* options, game_board* board, char* path_buffer,
                           int16_t directory_length) {
    if (!vga_present()) {
        *options = static_cast<int16_t>(*options | OPT_CGA);
    }
    if (mouse_reset() == 0) {
        text_write_line(TEXT_ERROR_NO_MOUSE);
        return nullptr;
    }
    uint16_t mode = (*options & OPT_CGA) ? MODE_CGA_4 : MODE_VGA_256;
    uint16_t surface_flags = (*options & OPT_NO_DOUBLE_BUFFER) ? 0 : SURFACE_DOUBLE_BUFFER;
    video_surface* surface = video_open(mode, surface_flags);
    if (surface == nullptr) {
        text_write_line(TEXT_ERROR_VIDEO_MODE);
        return nullptr;
    }
    // The cursor is still hidden from the reset, so the background can go
    // straight into video memory when there is no buffer.
    if (mode == MODE_CGA_4) {
        paint_cga_background(surface);
    } else {
        paint_vga_background(surface, path_buffer, directory_length);
    }
    mouse_show();
    draw_board(surface, board);
    return surface;
}

// The win sequence: the congratulation until a key or a click (consumed,
// ESC included), then a new puzzle. An unreadable library leaves the solved
// board, with nothing marked.
void play_win(video_surface* surface, int16_t options, game_board* board, char* path_buffer,
              int16_t directory_length, const char* library_path) {
    show_congratulation(surface, options, path_buffer, directory_length);
    wait_for_input();
    load_random_puzzle(board, library_path);
    draw_board(surface, board);
}

} // namespace

int game_loop(int16_t options, game_board* board, char* path_buffer, int16_t directory_length,
              const char* library_path) {
    video_surface* surface = open_screen(&options, board, path_buffer, directory_length);
    if (surface == nullptr) {
        return 0;
    }
    key_flush();

    bool quit = false;
    while (!quit) {
        idle_yield();
        int16_t key = key_poll();
        if (key == KEY_ESC) {
            // The rest of this pass still runs: a click read with the ESC
            // is carried out, a win included.
            quit = true;
        }
        int16_t x = 0;
        int16_t y = 0;
        int16_t button = mouse_release(&x, &y);
        if (button == 0 && key == KEY_NONE) {
            continue;
        }
        // The mouse driver counts two units per pixel across the screen.
        x = static_cast<int16_t>(x >> 1);
        // A key that was taken drops the release read in the same pass.
        if (!handle_key(board, key, library_path, path_buffer, directory_length) &&
            !handle_click(board, button, x, y)) {
            continue;
        }
        draw_board(surface, board);
        if (board_is_solved(board)) {
            play_win(surface, options, board, path_buffer, directory_length, library_path);
        }
    }

    mouse_hide();
    video_close(surface);
    text_write_line(TEXT_EXIT_BANNER);
    return 0;
}
