// The X11 drawing path of the window view: a GC on SDL's own connection and
// a band buffer that grows with the window's width.
#include "window_x11.h"

#include <SDL_events.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int BAND_ROWS = 32;

// Xlib reports errors to one handler for the whole process, with no
// context: what it needs to know lives here.
struct x11_watch {
    Display* display;       // SDL's connection
    Window window;          // the game's window; 0: none
    bool gone;              // destroyed by another client
    XErrorHandler previous; // the handler before ours
    bool installed;
};

x11_watch watch = {nullptr, 0, false, nullptr, false};

// Once the window is gone, every request about it or its parts fails; the
// game is on its way out, so those errors are dropped. Others are not ours.
int on_x_error(Display* display, XErrorEvent* error) {
    bool about_window = error->resourceid == watch.window &&
                        (error->error_code == BadWindow || error->error_code == BadDrawable);
    if (watch.window != 0 && (about_window || watch.gone)) {
        watch.gone = true;
        return 0;
    }
    return watch.previous != nullptr ? watch.previous(display, error) : 0;
}

// The shift of an 8-bit channel mask, or -1 when the mask is not one byte.
int byte_shift(unsigned long mask) {
    for (int shift = 0; shift <= 24; shift += 8) {
        if (mask == 0xFFul << shift) {
            return shift;
        }
    }
    return -1;
}

bool pixels_are_32_bits(Display* display, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool found = false;
    for (int i = 0; i < count; ++i) {
        found = found || (formats[i].depth == depth && formats[i].bits_per_pixel == 32);
    }
    if (formats != nullptr) {
        XFree(formats);
    }
    return found;
}

// Makes the band buffer hold rows of at least `width` pixels.
bool fit_band(window_x11* x, int width) {
    if (x->band != nullptr && x->band_width >= width) {
        return true;
    }
    auto* band = static_cast<uint32_t*>(realloc(x->band, sizeof(uint32_t) * width * BAND_ROWS));
    if (band == nullptr) {
        return false;
    }
    x->band = band;
    x->band_width = width;
    x->image->data = reinterpret_cast<char*>(band);
    x->image->width = width;
    x->image->bytes_per_line = width * 4;
    return true;
}

} // namespace

bool window_x11_open(window_x11* x, SDL_Window* window) {
    std::memset(x, 0, sizeof *x);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) {
        return false;
    }
    Visual* visual = attributes.visual;
    int red = byte_shift(visual->red_mask);
    int green = byte_shift(visual->green_mask);
    int blue = byte_shift(visual->blue_mask);
    // SDL prefers a DirectColor visual and gives it a linear colormap, so
    // channel values show as they are there too.
    bool direct = visual->c_class == TrueColor || visual->c_class == DirectColor;
    if (!direct || red < 0 || green < 0 || blue < 0 ||
        !pixels_are_32_bits(display, attributes.depth)) {
        return false;
    }
    XImage* image = XCreateImage(display, visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                                 0, nullptr, 1, BAND_ROWS, 32, 4);
    if (image == nullptr) {
        return false;
    }
    // The band holds the host's own 32-bit words; Xlib swaps them for a
    // server of the other byte order.
    const uint32_t probe = 1;
    image->byte_order = *reinterpret_cast<const uint8_t*>(&probe) == 1 ? LSBFirst : MSBFirst;
    x->display = display;
    x->window = info.info.x11.window;
    x->gc = XCreateGC(display, x->window, 0, nullptr);
    x->image = image;
    x->red_shift = red;
    x->green_shift = green;
    x->blue_shift = blue;
    return true;
}

void window_x11_close(window_x11* x) {
    if (x->display == nullptr) {
        return;
    }
    x->image->data = nullptr; // the band is ours to free
    XDestroyImage(x->image);
    XFreeGC(x->display, x->gc);
    free(x->band);
    std::memset(x, 0, sizeof *x);
}

uint32_t window_x11_colour(const window_x11* x, uint8_t r, uint8_t g, uint8_t b) {
    return (static_cast<uint32_t>(r) << x->red_shift) |
           (static_cast<uint32_t>(g) << x->green_shift) |
           (static_cast<uint32_t>(b) << x->blue_shift);
}

void window_x11_put(window_x11* x, const window_scaler* scaler, const uint8_t* indices,
                    const uint32_t* colours, window_rect rect) {
    if (rect.w <= 0 || rect.h <= 0 || !fit_band(x, rect.w)) {
        return;
    }
    for (int top = rect.y; top < rect.y + rect.h; top += BAND_ROWS) {
        int rows = std::min(BAND_ROWS, rect.y + rect.h - top);
        window_target target = {
            reinterpret_cast<uint8_t*>(x->band), rect.x, top, rect.w * 4, 4, nullptr, nullptr};
        window_scaler_draw(scaler, indices, colours, {rect.x, top, rect.w, rows}, &target);
        x->image->width = rect.w;
        x->image->bytes_per_line = rect.w * 4;
        XPutImage(x->display, x->window, x->gc, x->image, 0, 0, rect.x, top,
                  static_cast<unsigned>(rect.w), static_cast<unsigned>(rows));
    }
}

void window_x11_fill_black(window_x11* x, const window_rect* rects, int count) {
    XSetForeground(x->display, x->gc, window_x11_colour(x, 0, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (rects[i].w > 0 && rects[i].h > 0) {
            XFillRectangle(x->display, x->window, x->gc, rects[i].x, rects[i].y,
                           static_cast<unsigned>(rects[i].w), static_cast<unsigned>(rects[i].h));
        }
    }
}

void window_x11_flush(window_x11* x) {
    XFlush(x->display);
}

void window_x11_watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    watch.display = info.info.x11.display;
    watch.window = info.info.x11.window;
    watch.gone = false;
    if (!watch.installed) {
        watch.previous = XSetErrorHandler(on_x_error);
        watch.installed = true;
    }
    // The window's own destruction arrives as an X event SDL does not
    // turn into one of its own.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void window_x11_note_event(const SDL_SysWMmsg* message) {
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11 || watch.window == 0) {
        return;
    }
    const XEvent& event = message->msg.x11.event;
    if (event.type == DestroyNotify && event.xdestroywindow.window == watch.window) {
        watch.gone = true;
    }
}

bool window_x11_gone() {
    return watch.gone;
}

void window_x11_unwatch() {
    if (watch.display == nullptr) {
        return;
    }
    // SDL puts back the handler it found when its video ends, before it
    // closes the connection: errors still on their way are taken here.
    XSync(watch.display, False);
    watch.display = nullptr;
    watch.window = 0;
}
