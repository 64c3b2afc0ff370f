// Drawing the board: cells with their digits or pencil notes, and the
// digit buttons, in the VGA or the CGA colour scheme.
//
// Givens and unselected buttons draw their digit with the shade cap 12: the
// two lightest edge shades then fall on the fill colour of those elements,
// which makes the digit look bolder than the entries (cap 255) that sit on
// the lighter fill of ordinary cells.
#include "gfx/board_view.h"

#include "game/board.h"
#include "gfx/glyphs.h"
#include "gfx/picture.h"
#include "gfx/video.h"

namespace {

struct view_colours {
    int16_t cell_outline;
    int16_t given_fill;
    int16_t cell_fill;
    int16_t selected_outline;
    int16_t selected_fill;
    int16_t button_outline;
    int16_t button_fill;
};

// VGA: 6 brown, 7 light grey, 8 dark grey and 15 white are the adapter's
// default colours; 28 and 30 come from the palette of the picture file.
constexpr view_colours VGA_COLOURS = {8, 28, 30, 6, 15, 7, 28};
// CGA default palette: 0 black, 1 cyan, 2 magenta, 3 white.
constexpr view_colours CGA_COLOURS = {0, 1, 3, 2, 3, 0, 3};

constexpr int16_t GLYPH_BASE = 16;
constexpr int16_t CAP_BOLD = 12;
constexpr int16_t CAP_FULL = 255;

void draw_digit(video_surface* surface, int16_t digit, int16_t x, int16_t y, int16_t cap) {
    draw_shaded_bitmap(surface, digit_glyphs[digit - 1], x, y, DIGIT_GLYPH_WIDTH,
                       DIGIT_GLYPH_HEIGHT, GLYPH_BASE, GLYPH_TRANSPARENT, cap);
}

void draw_cell(video_surface* surface, const game_board* board, const view_colours* colours,
               int16_t column, int16_t row) {
    int index = board_index(column, row);
    int16_t x0 = cell_frame_x(column);
    int16_t y0 = cell_frame_y(row);
    uint16_t flags = board->cell_flags[index];
    int16_t digit = board->cells[index];

    draw_rect(surface, x0, y0, CELL_FRAME_WIDTH, CELL_FRAME_HEIGHT, colours->cell_outline);
    if (flags & CELL_GIVEN) {
        fill_rect(surface, x0 + 1, y0 + 1, CELL_FRAME_WIDTH - 2, CELL_FRAME_HEIGHT - 2,
                  colours->given_fill);
        // Only a damaged saved game can give a cell a digit outside 1..9;
        // there is no glyph for it, so it keeps its outline and fill only.
        if (digit >= 1 && digit <= 9) {
            draw_digit(surface, digit, x0 + 7, y0 + 3, CAP_BOLD);
        }
        return;
    }
    fill_rect(surface, x0 + 1, y0 + 1, CELL_FRAME_WIDTH - 2, CELL_FRAME_HEIGHT - 2,
              colours->cell_fill);
    if (digit >= 1 && digit <= 9) {
        draw_digit(surface, digit, x0 + 7, y0 + 3, CAP_FULL);
        return;
    }
    // An empty cell shows its notes: three columns and three rows of them.
    for (int16_t d = 1; d <= 9; ++d) {
        if (!(flags & (1u << (d - 1)))) {
            continue;
        }
        int16_t x = static_cast<int16_t>(x0 + 2 + 6 * ((d - 1) % 3));
        int16_t y = static_cast<int16_t>(y0 + 1 + 6 * ((d - 1) / 3));
        draw_shaded_bitmap(surface, note_glyphs[d - 1], x, y, NOTE_GLYPH_WIDTH, NOTE_GLYPH_HEIGHT,
                           GLYPH_BASE, GLYPH_TRANSPARENT, CAP_FULL);
    }
}

void draw_button(video_surface* surface, const game_board* board, const view_colours* colours,
                 int16_t k) {
    bool selected = board->selected_digit == k + 1;
    int16_t y0 = button_frame_y(k);
    draw_rect(surface, BUTTON_FRAME_X, y0, BUTTON_FRAME_WIDTH, BUTTON_FRAME_HEIGHT,
              selected ? colours->selected_outline : colours->button_outline);
    fill_rect(surface, BUTTON_FRAME_X + 1, y0 + 1, BUTTON_FRAME_WIDTH - 2, BUTTON_FRAME_HEIGHT - 2,
              selected ? colours->selected_fill : colours->button_fill);
    draw_digit(surface, k + 1, BUTTON_FRAME_X + 6, y0 + 2, selected ? CAP_FULL : CAP_BOLD);
}

} // namespace

void draw_board(video_surface* surface, game_board* board) {
    const view_colours* colours = surface->mode == MODE_VGA_256 ? &VGA_COLOURS : &CGA_COLOURS;
    video_begin_draw(surface);
    for (int16_t column = 0; column < 9; ++column) {
        for (int16_t row = 0; row < 9; ++row) {
            uint16_t* flags = &board->cell_flags[board_index(column, row)];
            if (!(*flags & CELL_DIRTY)) {
                continue;
            }
            *flags = static_cast<uint16_t>(*flags & ~CELL_DIRTY);
            draw_cell(surface, board, colours, column, row);
        }
    }
    for (int16_t k = 0; k < 9; ++k) {
        uint16_t bit = static_cast<uint16_t>(1u << k);
        if (!(board->selector_dirty & bit)) {
            continue;
        }
        board->selector_dirty = static_cast<uint16_t>(board->selector_dirty & ~bit);
        draw_button(surface, board, colours, k);
    }
    if (surface->flags & SURFACE_DOUBLE_BUFFER) {
        wait_vretrace();
    }
    video_end_draw(surface);
}
