// The SDL window and its surface. A present finds the rectangle of the
// screen that changed, has the scaler redraw the window pixels that show it
// and sends only those to the X server; a new surface (after a resize) is
// drawn whole, bars included.
#include "window_view.h"

#include "window_icon.h"
#include "window_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int SCREEN_PIXELS = PC_SCREEN_WIDTH * PC_SCREEN_HEIGHT;
constexpr double PRESENT_GAP = 1.0 / 70.0; // seconds; the VGA refreshed at 70 Hz

// The default size: the largest of a few 4:3 sizes that fits the desktop
// with room for the window frame and panels.
void default_size(int* width, int* height) {
    static const int sizes[][2] = {{1280, 960}, {960, 720}, {640, 480}, {320, 240}};
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable.w = 1280;
        usable.h = 1024;
    }
    for (const auto& size : sizes) {
        if (size[0] <= usable.w && size[1] + 48 <= usable.h) {
            *width = size[0];
            *height = size[1];
            return;
        }
    }
    *width = 320;
    *height = 240;
}

// SDL falls back to drivers that draw nowhere when there is no display;
// a game nobody can see is no game, unless someone asked for that driver.
bool real_display() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && asked[0] != 0) {
        return true;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && SDL_strcmp(driver, "offscreen") != 0 &&
           SDL_strcmp(driver, "dummy") != 0;
}

void set_icon(SDL_Window* window) {
    static uint32_t pixels[WINDOW_ICON_SIZE * WINDOW_ICON_SIZE];
    window_icon_draw(pixels, WINDOW_ICON_SIZE);
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, WINDOW_ICON_SIZE, WINDOW_ICON_SIZE, 32,
                                           WINDOW_ICON_SIZE * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon != nullptr) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

// True when the surface keeps four 8-bit channels in 32 bits, which the
// scaler mixes in place; other layouts get their rows converted.
bool direct_format(const SDL_PixelFormat* format) {
    return format->BytesPerPixel == 4 && format->Rloss == 0 && format->Gloss == 0 &&
           format->Bloss == 0 && format->Rshift % 8 == 0 && format->Gshift % 8 == 0 &&
           format->Bshift % 8 == 0;
}

void convert_row(const window_target* target, int x, int y, int w, const uint32_t* row) {
    const auto* format = static_cast<const SDL_PixelFormat*>(target->context);
    SDL_ConvertPixels(w, 1, SDL_PIXELFORMAT_ARGB8888, row, w * 4, format->format,
                      window_target_at(target, x, y), target->pitch);
}

window_target target_of(SDL_Surface* surface) {
    window_target target;
    target.pixels = static_cast<uint8_t*>(surface->pixels);
    target.x = 0;
    target.y = 0;
    target.pitch = surface->pitch;
    target.bytes_per_pixel = surface->format->BytesPerPixel;
    target.convert = direct_format(surface->format) ? nullptr : convert_row;
    target.context = surface->format;
    return target;
}

int x11_socket(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        return ConnectionNumber(info.info.x11.display);
    }
#endif
    return -1;
}

bool on_x11(const window_view* view) {
    return view->x11.display != nullptr;
}

// The shown colours in the layout of the window's pixels (surface: null on
// the X11 path).
void make_colours(window_view* view, const SDL_Surface* surface) {
    bool direct = surface == nullptr || direct_format(surface->format);
    for (int i = 0; i < 256; ++i) {
        uint8_t r = view->shown_rgb[3 * i];
        uint8_t g = view->shown_rgb[3 * i + 1];
        uint8_t b = view->shown_rgb[3 * i + 2];
        if (surface == nullptr) {
            view->colours[i] = window_x11_colour(&view->x11, r, g, b);
        } else if (direct) {
            view->colours[i] = SDL_MapRGB(surface->format, r, g, b);
        } else {
            view->colours[i] = 0xFF000000u | (static_cast<uint32_t>(r) << 16) |
                               (static_cast<uint32_t>(g) << 8) | b;
        }
    }
}

// The window's pixels as they are now: their size, and on the fallback
// path the surface holding them. Answers false when there are none to draw
// on; notes whether they differ from what was drawn last.
bool current_pixels(window_view* view, SDL_Surface** surface, bool* fresh) {
    int w = 0;
    int h = 0;
    *surface = nullptr;
    if (on_x11(view)) {
        SDL_GetWindowSize(view->window, &w, &h);
    } else {
        *surface = SDL_GetWindowSurface(view->window);
        if (*surface != nullptr) {
            w = (*surface)->w;
            h = (*surface)->h;
        }
    }
    if (w < 1 || h < 1) {
        return false;
    }
    *fresh = *surface != view->surface || w != view->drawn_w || h != view->drawn_h;
    view->surface = *surface;
    view->drawn_w = w;
    view->drawn_h = h;
    return true;
}

// Draws window rectangle `rect` of the area and sends it to the screen.
void put(window_view* view, SDL_Surface* surface, window_rect rect) {
    if (rect.w <= 0 || rect.h <= 0) {
        return;
    }
    if (surface == nullptr) {
        window_x11_put(&view->x11, &view->scaler, view->shown_indices, view->colours, rect);
        window_x11_flush(&view->x11);
        return;
    }
    window_target target = target_of(surface);
    window_scaler_draw(&view->scaler, view->shown_indices, view->colours, rect, &target);
    SDL_Rect update = {rect.x, rect.y, rect.w, rect.h};
    SDL_UpdateWindowSurfaceRects(view->window, &update, 1);
}

// Draws the whole window: the bars black, the area from the shown display.
void draw_all(window_view* view, SDL_Surface* surface) {
    int w = view->drawn_w;
    int h = view->drawn_h;
    window_rect area = window_letterbox(w, h);
    if (!window_scaler_fit(&view->scaler, area)) {
        return;
    }
    window_rect bars[4] = {{0, 0, w, area.y},
                           {0, area.y + area.h, w, h - area.y - area.h},
                           {0, area.y, area.x, area.h},
                           {area.x + area.w, area.y, w - area.x - area.w, area.h}};
    if (surface == nullptr) {
        window_x11_fill_black(&view->x11, bars, 4);
    } else {
        for (const window_rect& bar : bars) {
            SDL_Rect rect = {bar.x, bar.y, bar.w, bar.h};
            SDL_FillRect(surface, &rect, SDL_MapRGB(surface->format, 0, 0, 0));
        }
    }
    make_colours(view, surface);
    put(view, surface, area);
    if (surface != nullptr) {
        SDL_UpdateWindowSurface(view->window);
    }
    view->last_present = SDL_GetPerformanceCounter();
}

} // namespace

window_rect window_letterbox(int width, int height) {
    window_rect area;
    if (static_cast<int64_t>(width) * 3 >= static_cast<int64_t>(height) * 4) {
        area.h = height;
        area.w = std::max(1, static_cast<int>((static_cast<int64_t>(height) * 4 + 1) / 3));
    } else {
        area.w = width;
        area.h = std::max(1, static_cast<int>((static_cast<int64_t>(width) * 3 + 2) / 4));
    }
    area.w = std::min(area.w, width);
    area.h = std::min(area.h, height);
    area.x = (width - area.w) / 2;
    area.y = (height - area.h) / 2;
    return area;
}

void window_point_to_driver(window_rect area, int x, int y, int* driver_x, int* driver_y) {
    // Centre of the pixel, in units of half a window pixel, over the area.
    int64_t dx = static_cast<int64_t>(2 * (x - area.x) + 1) * 640 / (2 * area.w);
    int64_t dy = static_cast<int64_t>(2 * (y - area.y) + 1) * PC_SCREEN_HEIGHT / (2 * area.h);
    if (x < area.x) {
        dx = 0;
    }
    if (y < area.y) {
        dy = 0;
    }
    *driver_x = static_cast<int>(std::clamp<int64_t>(dx, 0, 639));
    *driver_y = static_cast<int>(std::clamp<int64_t>(dy, 0, PC_SCREEN_HEIGHT - 1));
}

bool window_point_inside(window_rect area, int x, int y) {
    return x >= area.x && y >= area.y && x < area.x + area.w && y < area.y + area.h;
}

bool window_view_open(window_view* view) {
    std::memset(view, 0, sizeof *view);
    view->event_fd = -1;
    // Without this SDL would back the window surface with an OpenGL
    // texture, which costs tens of megabytes for a 320x200 picture.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "ninegrid: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    if (!real_display()) {
        std::fprintf(stderr, "ninegrid: cannot open a window: no display\n");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    int width = 0;
    int height = 0;
    default_size(&width, &height);
    view->window = SDL_CreateWindow("Ninegrid", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Surface* surface = nullptr;
    bool fresh = true;
    if (view->window != nullptr) {
        window_x11_watch(view->window);
        window_x11_open(&view->x11, view->window);
    }
    if (view->window == nullptr || !current_pixels(view, &surface, &fresh)) {
        std::fprintf(stderr, "ninegrid: cannot open a window: %s\n", SDL_GetError());
        window_view_close(view);
        return false;
    }
    view->event_fd = x11_socket(view->window);
    SDL_SetWindowMinimumSize(view->window, PC_SCREEN_WIDTH, PC_SCREEN_HEIGHT * 6 / 5);
    set_icon(view->window);
    // Start from black, the colour of a screen that has just changed mode:
    // the shown display is all index 0, all colours black.
    draw_all(view, surface);
    return true;
}

void window_view_close(window_view* view) {
    window_scaler_free(&view->scaler);
    window_x11_close(&view->x11);
    if (view->window != nullptr) {
        SDL_DestroyWindow(view->window);
    }
    window_x11_unwatch();
    view->window = nullptr;
    view->surface = nullptr;
    view->event_fd = -1;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool window_view_changes(const window_view* view, const uint8_t* indices, const uint8_t* rgb,
                         window_rect* changed) {
    if (std::memcmp(view->shown_rgb, rgb, sizeof view->shown_rgb) != 0) {
        *changed = {0, 0, PC_SCREEN_WIDTH, PC_SCREEN_HEIGHT};
        return true;
    }
    int top = -1;
    int bottom = -1;
    int left = PC_SCREEN_WIDTH;
    int right = -1;
    for (int y = 0; y < PC_SCREEN_HEIGHT; ++y) {
        const uint8_t* now = indices + y * PC_SCREEN_WIDTH;
        const uint8_t* was = view->shown_indices + y * PC_SCREEN_WIDTH;
        if (std::memcmp(now, was, PC_SCREEN_WIDTH) == 0) {
            continue;
        }
        if (top < 0) {
            top = y;
        }
        bottom = y;
        int x = 0;
        while (now[x] == was[x]) {
            ++x;
        }
        int last = PC_SCREEN_WIDTH - 1;
        while (now[last] == was[last]) {
            --last;
        }
        left = std::min(left, x);
        right = std::max(right, last);
    }
    if (top < 0) {
        return false;
    }
    *changed = {left, top, right - left + 1, bottom - top + 1};
    return true;
}

double window_view_wait_before_present(const window_view* view) {
    double since = static_cast<double>(SDL_GetPerformanceCounter() - view->last_present) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
    return since >= PRESENT_GAP ? 0.0 : PRESENT_GAP - since;
}

void window_view_present(window_view* view, const uint8_t* indices, const uint8_t* rgb,
                         window_rect changed) {
    bool new_colours = std::memcmp(view->shown_rgb, rgb, sizeof view->shown_rgb) != 0;
    std::memcpy(view->shown_indices, indices, SCREEN_PIXELS);
    std::memcpy(view->shown_rgb, rgb, sizeof view->shown_rgb);
    SDL_Surface* surface = nullptr;
    bool fresh = true;
    if (!current_pixels(view, &surface, &fresh)) {
        return;
    }
    if (fresh) {
        draw_all(view, surface);
        return;
    }
    if (new_colours) {
        make_colours(view, surface);
    }
    put(view, surface, window_scaler_span(&view->scaler, changed));
    view->last_present = SDL_GetPerformanceCounter();
}

void window_view_redraw(window_view* view) {
    SDL_Surface* surface = nullptr;
    bool fresh = true;
    if (current_pixels(view, &surface, &fresh)) {
        draw_all(view, surface);
    }
}

int window_view_event_fd(const window_view* view) {
    return view->event_fd;
}

window_rect window_view_area(const window_view* view) {
    int w = 1;
    int h = 1;
    SDL_GetWindowSize(view->window, &w, &h);
    return window_letterbox(std::max(w, 1), std::max(h, 1));
}

void window_view_toggle_fullscreen(window_view* view) {
    bool full = (SDL_GetWindowFlags(view->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // The desktop's own size: no mode change, the picture letterboxed as in
    // any window of that shape. The window manager gives the old size back.
    if (SDL_SetWindowFullscreen(view->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "ninegrid: cannot switch fullscreen: %s\n", SDL_GetError());
    }
}
