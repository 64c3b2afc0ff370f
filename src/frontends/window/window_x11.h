// Drawing straight into the game's X window. SDL's window surface would be
// a shared-memory copy of the whole window, megabytes that only mirror what
// the server already shows; here the changed rectangle is scaled a band of
// rows at a time into a small buffer and sent with XPutImage, so no
// window-sized buffer exists on our side at all. Used when SDL runs on X11
// with a true- or direct-colour visual of 32-bit pixels; otherwise the view
// falls back to the window surface.
#pragma once

#include "window_scale.h"

#include <SDL_video.h>
#include <cstdint>

// Xlib's own records, declared here so that its macros stay out of the
// files that include this one.
struct SDL_SysWMmsg;
struct _XDisplay;
struct _XGC;
struct _XImage;

struct window_x11 {
    _XDisplay* display; // SDL's connection; null when not in use
    unsigned long window;
    _XGC* gc;
    _XImage* image; // describes `band`
    uint32_t* band; // BAND_ROWS rows of band_width pixels
    int band_width; // pixels per band row
    int red_shift;  // where each 8-bit channel sits in a pixel
    int green_shift;
    int blue_shift;
};

// Sets up drawing into the SDL window when it is an X window that suits;
// answers false (and leaves `x` unused) otherwise.
bool window_x11_open(window_x11* x, SDL_Window* window);

// Frees what window_x11_open made (before SDL destroys the window).
void window_x11_close(window_x11* x);

// A colour in the window's pixel layout.
uint32_t window_x11_colour(const window_x11* x, uint8_t r, uint8_t g, uint8_t b);

// Scales window rectangle `rect` (inside the scaler's area) from the screen
// and sends it to the window.
void window_x11_put(window_x11* x, const window_scaler* scaler, const uint8_t* indices,
                    const uint32_t* colours, window_rect rect);

// Paints window rectangles black (the bars beside the game area).
void window_x11_fill_black(window_x11* x, const window_rect* rects, int count);

// Hands what was drawn to the server.
void window_x11_flush(window_x11* x);

// Watches the window (an X window or not) for being destroyed by another
// client: from then on X's errors about it, which would otherwise end the
// program, are expected and ignored.
void window_x11_watch(SDL_Window* window);

// Called with each X event SDL passes on: notes the watched window's end.
void window_x11_note_event(const SDL_SysWMmsg* message);

// Whether the watched window was destroyed from outside.
bool window_x11_gone();

// Called after the watched window was destroyed and before SDL's video
// ends: takes the errors still on their way, and stops watching.
void window_x11_unwatch();
