// The window that shows the emulated display.
//
// The PC's 320x200 screen filled a 4:3 monitor, so each pixel was 1.2 times
// as tall as wide; the window keeps that shape at any size, centred between
// black bars. The picture is drawn by our own scaler (window_scale.h)
// straight into the X window (window_x11.h), or into SDL's window surface
// on other video drivers: no OpenGL, no textures, and only the rectangle
// that changed is drawn and sent.
#pragma once

#include "window_scale.h"
#include "window_x11.h"

#include <SDL_video.h>
#include <cstdint>

// Called by the view and the mouse mapping: the largest 4:3 rectangle
// centred in width x height (both at least 1).
window_rect window_letterbox(int width, int height);

// Called by the event loop: the mouse driver's position (x 0..639, y 0..199)
// for a pointer at window pixel (x, y), measured at the pixel's centre;
// points on the bars are clamped to the nearest edge of the game area.
void window_point_to_driver(window_rect area, int x, int y, int* driver_x, int* driver_y);

// True when window pixel (x, y) lies on the game area.
bool window_point_inside(window_rect area, int x, int y);

struct window_view {
    SDL_Window* window;
    window_x11 x11; // drawing straight into the X window; unused (null display) otherwise
    // The window size the picture was last drawn at, and the window surface
    // it went into when SDL's surface is used: when either differs,
    // everything is drawn anew.
    int drawn_w;
    int drawn_h;
    SDL_Surface* surface;
    window_scaler scaler;
    int event_fd;          // the X display connection's socket; -1 on another video driver
    uint64_t last_present; // SDL performance counter at the last present
    // The display as last presented (all black at first): what changed is
    // drawn from it.
    uint8_t shown_indices[PC_SCREEN_WIDTH * PC_SCREEN_HEIGHT];
    uint8_t shown_rgb[768];
    uint32_t colours[256]; // shown_rgb in the surface's pixel layout
};

// Called by the display-mode hook on the first graphics mode: starts SDL's
// video, opens the window at a comfortable size for the desktop and clears
// it. Answers false (SDL's reason on stderr) when there is no display; the
// view is then left closed.
bool window_view_open(window_view* view);

// Called on a text mode and at exit: closes the window and SDL's video.
void window_view_close(window_view* view);

// The part of the screen where the display (320x200 indices, 256 RGB
// triples) differs from what was last presented, as the smallest rectangle
// holding every changed pixel (the whole screen when a colour changed);
// answers false when nothing changed.
bool window_view_changes(const window_view* view, const uint8_t* indices, const uint8_t* rgb,
                         window_rect* changed);

// Seconds until the next present may happen (0 when it may happen now):
// presents come at most at 70 per second, the VGA's refresh rate.
double window_view_wait_before_present(const window_view* view);

// Shows the display where it changed (the `changed` rectangle of the
// screen) and remembers it as presented.
void window_view_present(window_view* view, const uint8_t* indices, const uint8_t* rgb,
                         window_rect changed);

// Shows the last presented display again, all of it (after the window was
// exposed or resized).
void window_view_redraw(window_view* view);

// The socket that becomes readable when host events arrive, for the idle
// hook to wait on (X11); -1 when SDL has to do the waiting itself.
int window_view_event_fd(const window_view* view);

// The game area in window coordinates (the ones mouse events use).
window_rect window_view_area(const window_view* view);

// Switches between the window and fullscreen on the desktop's own size.
void window_view_toggle_fullscreen(window_view* view);
