// Host hooks of the window front end and its event loop. The game runs on
// this thread and calls the idle hook whenever it waits; that is where input
// is delivered and the display presented, and where the thread sleeps until
// the next host event, so an idle game costs next to no CPU.
#include "window_host.h"

#include "window_keys.h"
#include "window_view.h"

#include <SDL.h>
#include <csignal>
#include <cstring>

namespace {

// Longest sleep of one idle call: short enough that a signal or the end of
// a timed pause is noticed at once, long enough to cost nothing.
constexpr int IDLE_WAIT_MS = 20;

constexpr uint8_t ESC_CHARACTER = 27;
constexpr uint8_t ESC_SCAN_CODE = 0x01;

struct host_state {
    window_view view;
    bool view_open;
    bool quitting;       // an orderly end was asked for
    bool redraw;         // the window needs the last picture again
    bool pointer_hidden; // the host pointer is hidden over the game area
    bool delivered;      // input reached the machine during this idle call
    bool text_allowed;   // text input may follow the last key press
    uint8_t text_scan;   // scan code for that text
    uint8_t indices[WINDOW_SCREEN_WIDTH * WINDOW_SCREEN_HEIGHT];
    uint8_t rgb[768];
};

host_state state;

// Set by the signal handler; read by the idle hook.
volatile sig_atomic_t signalled = 0;

extern "C" void on_signal(int) {
    signalled = 1;
}

void mouse_to(host_state* host, int x, int y) {
    window_rect area = window_view_area(&host->view);
    bool inside = window_point_inside(area, x, y);
    if (inside != host->pointer_hidden) {
        // The emulated driver draws its own cursor over the game area.
        SDL_ShowCursor(inside ? SDL_DISABLE : SDL_ENABLE);
        host->pointer_hidden = inside;
    }
    int driver_x = 0;
    int driver_y = 0;
    window_point_to_driver(area, x, y, &driver_x, &driver_y);
    machine_mouse_move(driver_x, driver_y);
}

void key_pressed(host_state* host, const SDL_KeyboardEvent& event) {
    window_pc_key key = {0, 0};
    window_key_kind kind =
        window_key_from_press(event.keysym.scancode, static_cast<uint16_t>(event.keysym.mod), &key);
    if (kind == WINDOW_KEY_PUSH) {
        machine_key_push(key.character, key.scan_code);
        // Some hosts also type a character for Alt+letter: that is not the
        // PC's key, which was pushed whole.
        host->text_allowed = false;
    } else if (kind == WINDOW_KEY_TEXT) {
        host->text_allowed = true;
        host->text_scan = key.scan_code;
    }
}

void text_typed(host_state* host, const char* text) {
    if (host->text_allowed) {
        // Only ASCII reaches the buffer: the PC's other characters are not
        // the host's, and no command of the game needs them.
        for (const char* c = text; *c != 0; ++c) {
            auto byte = static_cast<uint8_t>(*c);
            if (byte >= 32 && byte < 127) {
                machine_key_push(byte, host->text_scan);
            }
        }
    }
    host->text_allowed = true;
    host->text_scan = 0;
}

void handle_event(host_state* host, const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        host->quitting = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            host->quitting = true;
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            host->redraw = true;
        } else if (event.window.event == SDL_WINDOWEVENT_LEAVE && host->pointer_hidden) {
            SDL_ShowCursor(SDL_ENABLE);
            host->pointer_hidden = false;
        }
        break;
    default:
        break;
    }
    if (host->quitting) {
        return; // the game is on its way out: no more input
    }
    if (event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT ||
        event.type == SDL_MOUSEBUTTONUP || event.type == SDL_MOUSEBUTTONDOWN) {
        host->delivered = true;
    }
    switch (event.type) {
    case SDL_KEYDOWN:
        key_pressed(host, event.key);
        break;
    case SDL_TEXTINPUT:
        text_typed(host, event.text.text);
        break;
    case SDL_MOUSEMOTION:
        mouse_to(host, event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT) {
            mouse_to(host, event.button.x, event.button.y);
            machine_mouse_button(event.button.button == SDL_BUTTON_LEFT ? 0 : 1,
                                 event.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
    default:
        break;
    }
}

void drain_events(host_state* host) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handle_event(host, event);
    }
}

// Presents when the display changed and the last present is long enough
// ago. Answers the seconds to wait before a change may be presented, or a
// negative number when nothing is waiting to be shown.
double present_if_due(host_state* host) {
    window_rect area = {0, 0, 0, 0};
    bool changed = machine_display(host->indices, host->rgb) &&
                   window_view_changes(&host->view, host->indices, host->rgb, &area);
    if (!changed && !host->redraw) {
        return -1.0;
    }
    double wait = window_view_wait_before_present(&host->view);
    if (wait > 0.0) {
        return wait;
    }
    if (changed) {
        window_view_present(&host->view, host->indices, host->rgb, area);
    }
    if (host->redraw) {
        window_view_redraw(&host->view);
    }
    host->redraw = false;
    return -1.0;
}

void keep_escape_waiting(host_state* host) {
    if (signalled != 0) {
        host->quitting = true;
    }
    if (host->quitting && machine_key_count() == 0) {
        machine_key_push(ESC_CHARACTER, ESC_SCAN_CODE);
    }
}

void idle(void* context, machine_activity /*since*/) {
    auto* host = static_cast<host_state*>(context);
    if (!host->view_open) {
        keep_escape_waiting(host);
        return;
    }
    host->delivered = false;
    drain_events(host);
    keep_escape_waiting(host);
    double wait = present_if_due(host);
    if (host->delivered || host->quitting) {
        return; // let the game take its input now
    }
    int timeout = IDLE_WAIT_MS;
    if (wait >= 0.0) {
        timeout = static_cast<int>(wait * 1000.0) + 1;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout) != 0) {
        handle_event(host, event);
        drain_events(host);
        keep_escape_waiting(host);
    }
    if (wait >= 0.0) {
        present_if_due(host);
    }
}

bool display_mode(void* context, uint8_t mode) {
    auto* host = static_cast<host_state*>(context);
    bool text = mode <= 3 || mode == 7;
    if (text) {
        // Back in a text mode the program talks to the terminal again.
        if (host->view_open) {
            window_view_close(&host->view);
            host->view_open = false;
        }
        return true;
    }
    if (!host->view_open) {
        host->view_open = window_view_open(&host->view);
        host->redraw = false;
        host->pointer_hidden = false;
        host->text_allowed = true;
        host->text_scan = 0;
    }
    return host->view_open;
}

} // namespace

machine_host window_host_start() {
    // SDL would turn the signals into a quit event only while its video
    // runs; handle them ourselves from the start. A second signal ends the
    // program at once.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = on_signal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    machine_host host{};
    host.context = &state;
    host.idle = idle;
    host.write_stdout = nullptr;
    host.display_mode = display_mode;
    return host;
}

void window_host_finish() {
    if (state.view_open) {
        window_view_close(&state.view);
        state.view_open = false;
    }
    SDL_Quit();
}
