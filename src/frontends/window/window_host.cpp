// Host hooks of the window front end and its event loop. The game runs on
// this thread and calls the idle hook whenever it waits; that is where input
// is delivered and the display presented, and where the thread sleeps: until
// the next host event while the program waits for input, until the clock
// moves on while it times a pause. An idle game wakes for nothing else.
#include "window_host.h"

#include "window_keys.h"
#include "window_view.h"
#include "window_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/machine/machine_keys.h"

namespace {

// Longest sleep of one idle call where SDL does the waiting (a video driver
// other than X11): short enough that a signal is noticed soon.
constexpr int SDL_WAIT_MS = 250;

constexpr uint8_t ESC_CHARACTER = 27;

struct host_state {
    window_view view;
    bool view_open;
    bool quitting;       // an orderly end was asked for
    bool redraw;         // the window needs the last picture again
    bool pointer_hidden; // the host pointer is hidden over the game area
    bool delivered;      // input reached the machine during this idle call
    bool text_allowed;   // text input may follow the last key press
    bool text_expected;  // a key that types was pressed and its text has not come yet
    uint8_t text_scan;   // scan code for that text
    uint8_t indices[PC_SCREEN_WIDTH * PC_SCREEN_HEIGHT];
    uint8_t rgb[768];
};

host_state state;

// Set by the signal handler; read by the idle hook.
volatile sig_atomic_t signalled = 0;

// The handler also writes a byte here, so a sleeping idle hook wakes up
// whichever thread the signal was delivered to.
int wake_pipe[2] = {-1, -1};

extern "C" void on_signal(int) {
    signalled = 1;
    if (wake_pipe[1] >= 0) {
        int saved = errno;
        ssize_t ignored = write(wake_pipe[1], "", 1);
        static_cast<void>(ignored);
        errno = saved;
    }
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
    if (window_key_toggles_fullscreen(event.keysym.scancode,
                                      static_cast<uint16_t>(event.keysym.mod))) {
        // The window's key, never the game's; a repeat does not toggle back.
        if (event.repeat == 0) {
            window_view_toggle_fullscreen(&host->view);
        }
        host->text_allowed = false;
        return;
    }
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
        host->text_expected = true;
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
    host->text_expected = false;
    host->text_scan = 0;
}

void handle_event(host_state* host, const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        host->quitting = true;
        break;
    case SDL_SYSWMEVENT:
        window_x11_note_event(event.syswm.msg);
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
    case SDL_KEYUP:
        host->text_expected = false;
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
    // A window destroyed by another client ends the game as its close
    // button does.
    if (signalled != 0 || (host->view_open && window_x11_gone())) {
        host->quitting = true;
    }
    if (host->quitting && machine_key_count() == 0) {
        machine_key_push(ESC_CHARACTER, SCAN_ESC);
    }
}

// The earlier of two timeouts in milliseconds, where -1 means none.
int earlier_timeout(int a, int b) {
    return a < 0 ? b : (b < 0 ? a : std::min(a, b));
}

// Milliseconds until the real clock shows its next hundredth of a second,
// the finest step the program can see.
int ms_to_next_hundredth() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    long into = now.tv_nsec % 10000000;
    return static_cast<int>((10000000 - into + 999999) / 1000000);
}

void drain_wake_pipe() {
    char bytes[16];
    while (read(wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

// Sleeps until a host event, a signal or the timeout (-1: none). On X11 it
// waits on the display connection itself: SDL's own wait would send a
// wake-up message to the window for every event, which can reach the
// server after the window is gone and end the program with an X error.
void wait_for_event(const host_state* host, int timeout) {
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE || signalled != 0) {
        return;
    }
    int fd = window_view_event_fd(&host->view);
    if (fd < 0 || wake_pipe[0] < 0) {
        SDL_WaitEventTimeout(nullptr, timeout < 0 ? SDL_WAIT_MS : std::min(timeout, SDL_WAIT_MS));
        return;
    }
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
    poll(fds, 2, timeout);
    drain_wake_pipe();
}

void idle(void* context, machine_activity since) {
    auto* host = static_cast<host_state*>(context);
    if (!host->view_open) {
        keep_escape_waiting(host);
        return;
    }
    host->delivered = false;
    drain_events(host);
    keep_escape_waiting(host);
    double present_wait = present_if_due(host);
    if (host->delivered || host->quitting) {
        return; // let the game take its input now
    }
    int timeout = window_idle_timeout_ms(since, host->text_expected, ms_to_next_hundredth());
    if (present_wait >= 0.0) {
        timeout = earlier_timeout(timeout, static_cast<int>(present_wait * 1000.0) + 1);
    }
    wait_for_event(host, timeout);
    drain_events(host);
    keep_escape_waiting(host);
    if (present_wait >= 0.0) {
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
        host->text_expected = false;
        host->text_scan = 0;
    }
    return host->view_open;
}

} // namespace

int window_idle_timeout_ms(machine_activity since, bool text_expected, int to_clock_step) {
    // A program that read the clock since its last yield is timing a pause;
    // otherwise it waits for input, which only a host event can bring.
    int timeout = since.clock_read ? to_clock_step : -1;
    return text_expected ? earlier_timeout(timeout, WINDOW_TEXT_WAIT_MS) : timeout;
}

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
    if (pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        wake_pipe[0] = -1;
        wake_pipe[1] = -1;
    }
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
