// The SDL window, its renderer and the two-step scaling of the 320x200
// display: an integer enlargement per axis into a target texture (pixels
// stay square-edged), then one smoothed stretch of less than a whole factor
// onto the letterboxed 4:3 area. Presents wait for the vertical blank where
// the driver offers it, so nothing tears.
#include "window_view.h"

#include "window_icon.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int SCREEN_PIXELS = WINDOW_SCREEN_WIDTH * WINDOW_SCREEN_HEIGHT;
constexpr double PRESENT_GAP = 1.0 / 70.0; // seconds; the VGA refreshed at 70 Hz
constexpr int LARGEST_FACTOR = 16;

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
    window_icon_draw(pixels);
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, WINDOW_ICON_SIZE, WINDOW_ICON_SIZE, 32,
                                           WINDOW_ICON_SIZE * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon != nullptr) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

// Makes the enlargement texture fit the area: per axis the largest whole
// factor that does not exceed the area, so the smoothed step only ever
// stretches by less than two.
void fit_scaled(window_view* view, window_rect area) {
    if (!view->targets) {
        return;
    }
    int fx = std::clamp(area.w / WINDOW_SCREEN_WIDTH, 1, LARGEST_FACTOR);
    int fy = std::clamp(area.h / WINDOW_SCREEN_HEIGHT, 1, LARGEST_FACTOR);
    int w = fx * WINDOW_SCREEN_WIDTH;
    int h = fy * WINDOW_SCREEN_HEIGHT;
    if (view->scaled != nullptr && view->scaled_w == w && view->scaled_h == h) {
        return;
    }
    if (view->scaled != nullptr) {
        SDL_DestroyTexture(view->scaled);
    }
    view->scaled =
        SDL_CreateTexture(view->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    view->scaled_w = w;
    view->scaled_h = h;
    if (view->scaled != nullptr) {
        SDL_SetTextureScaleMode(view->scaled, SDL_ScaleModeLinear);
    }
}

void draw(window_view* view) {
    int out_w = 0;
    int out_h = 0;
    if (SDL_GetRendererOutputSize(view->renderer, &out_w, &out_h) != 0 || out_w < 1 || out_h < 1) {
        return;
    }
    window_rect area = window_letterbox(out_w, out_h);
    SDL_Rect dest = {area.x, area.y, area.w, area.h};
    fit_scaled(view, area);
    SDL_Texture* source = view->screen;
    if (view->scaled != nullptr && SDL_SetRenderTarget(view->renderer, view->scaled) == 0) {
        SDL_RenderCopy(view->renderer, view->screen, nullptr, nullptr);
        SDL_SetRenderTarget(view->renderer, nullptr);
        source = view->scaled;
    }
    SDL_SetRenderDrawColor(view->renderer, 0, 0, 0, 255);
    SDL_RenderClear(view->renderer);
    SDL_RenderCopy(view->renderer, source, nullptr, &dest);
    SDL_RenderPresent(view->renderer);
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
    int64_t dy = static_cast<int64_t>(2 * (y - area.y) + 1) * 200 / (2 * area.h);
    if (x < area.x) {
        dx = 0;
    }
    if (y < area.y) {
        dy = 0;
    }
    *driver_x = static_cast<int>(std::clamp<int64_t>(dx, 0, 639));
    *driver_y = static_cast<int>(std::clamp<int64_t>(dy, 0, 199));
}

bool window_point_inside(window_rect area, int x, int y) {
    return x >= area.x && y >= area.y && x < area.x + area.w && y < area.y + area.h;
}

bool window_view_open(window_view* view) {
    std::memset(view, 0, sizeof *view);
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
    if (view->window != nullptr) {
        view->renderer = SDL_CreateRenderer(view->window, -1,
                                            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (view->renderer == nullptr) {
            view->renderer = SDL_CreateRenderer(view->window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (view->renderer != nullptr) {
        view->screen =
            SDL_CreateTexture(view->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              WINDOW_SCREEN_WIDTH, WINDOW_SCREEN_HEIGHT);
    }
    if (view->screen == nullptr) {
        std::fprintf(stderr, "ninegrid: cannot open a window: %s\n", SDL_GetError());
        window_view_close(view);
        return false;
    }
    SDL_SetTextureScaleMode(view->screen, SDL_ScaleModeNearest);
    view->targets = SDL_RenderTargetSupported(view->renderer) == SDL_TRUE;
    SDL_SetWindowMinimumSize(view->window, WINDOW_SCREEN_WIDTH, WINDOW_SCREEN_HEIGHT * 6 / 5);
    set_icon(view->window);
    // Start from black, the colour of a screen that has just changed mode.
    for (uint32_t& pixel : view->pixels) {
        pixel = 0xFF000000u;
    }
    SDL_UpdateTexture(view->screen, nullptr, view->pixels, WINDOW_SCREEN_WIDTH * 4);
    draw(view);
    return true;
}

void window_view_close(window_view* view) {
    if (view->scaled != nullptr) {
        SDL_DestroyTexture(view->scaled);
    }
    if (view->screen != nullptr) {
        SDL_DestroyTexture(view->screen);
    }
    if (view->renderer != nullptr) {
        SDL_DestroyRenderer(view->renderer);
    }
    if (view->window != nullptr) {
        SDL_DestroyWindow(view->window);
    }
    view->scaled = nullptr;
    view->screen = nullptr;
    view->renderer = nullptr;
    view->window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool window_view_changed(const window_view* view, const uint8_t* indices, const uint8_t* rgb) {
    return !view->shown_valid || std::memcmp(view->shown_indices, indices, SCREEN_PIXELS) != 0 ||
           std::memcmp(view->shown_rgb, rgb, sizeof view->shown_rgb) != 0;
}

double window_view_wait_before_present(const window_view* view) {
    double since = static_cast<double>(SDL_GetPerformanceCounter() - view->last_present) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
    return since >= PRESENT_GAP ? 0.0 : PRESENT_GAP - since;
}

void window_view_present(window_view* view, const uint8_t* indices, const uint8_t* rgb) {
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i] = 0xFF000000u | (static_cast<uint32_t>(rgb[3 * i]) << 16) |
                     (static_cast<uint32_t>(rgb[3 * i + 1]) << 8) | rgb[3 * i + 2];
    }
    for (int i = 0; i < SCREEN_PIXELS; ++i) {
        view->pixels[i] = colours[indices[i]];
    }
    SDL_UpdateTexture(view->screen, nullptr, view->pixels, WINDOW_SCREEN_WIDTH * 4);
    std::memcpy(view->shown_indices, indices, SCREEN_PIXELS);
    std::memcpy(view->shown_rgb, rgb, sizeof view->shown_rgb);
    view->shown_valid = true;
    draw(view);
}

void window_view_redraw(window_view* view) {
    // Textures may have been lost with the render targets: upload again.
    SDL_UpdateTexture(view->screen, nullptr, view->pixels, WINDOW_SCREEN_WIDTH * 4);
    draw(view);
}

window_rect window_view_area(const window_view* view) {
    int w = 1;
    int h = 1;
    SDL_GetWindowSize(view->window, &w, &h);
    return window_letterbox(std::max(w, 1), std::max(h, 1));
}
