// Host hooks of the web front end: the input queue filled by the page's
// event callbacks, the idle yield and the one asynchronous sleep.
#include "web_host.h"

#include "web_keys.h"
#include "web_save.h"
#include "web_view.h"

#include <cstddef>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/key_codes.h>

// The page's sleep: a timer, or with wake_on_input also the next input
// event, whichever comes first.
EM_ASYNC_JS(void, web_sleep, (double milliseconds, int wake_on_input),
            { await Module.ninegridPage.sleep(milliseconds, wake_on_input != 0); });

EM_JS(void, web_wake, (), { Module.ninegridPage.wake(); });

// The canvas's place and size in CSS pixels: left, top, width, height.
EM_JS(void, web_canvas_rect, (double* rect),
      { Module.ninegridPage.canvasRect(HEAPF64.subarray(rect / 8, rect / 8 + 4)); });

// The glue keeps the canvas's context and one ImageData of its size.
EM_JS(void, web_put_frame, (const uint32_t* rgba, int bytes),
      { Module.ninegridPage.putFrame(HEAPU8.subarray(rgba, rgba + bytes)); });

EM_JS(void, web_write_text, (const char* text, int length),
      { Module.ninegridPage.write(HEAPU8.subarray(text, text + length)); });

// The canvas takes the screen's size from here, the one place it is written.
EM_JS(void, web_set_screen, (int width, int height),
      { Module.ninegridPage.setScreen(width, height); });

EM_JS(void, web_ended, (int status), { Module.ninegridPage.ended(status); });

namespace {

// Longest sleep of an idle yield in an input wait: input ends it at once,
// and nothing in such a wait depends on time, so the cap only bounds how
// long a lost wake-up could stall the page; a wake-up twice a second.
constexpr double IDLE_WAIT_MS = 500.0;
// Sleep of an idle yield in a timed pause, which watches the clock: short
// enough that the pause ends on time.
constexpr double PAUSE_WAIT_MS = 10.0;

constexpr size_t QUEUE_SIZE = 256;

enum class input_kind : uint8_t { key, move, button };

struct input_event {
    input_kind kind;
    web_pc_key key;
    int button; // 0 left, 1 right
    bool down;
    int x; // driver coordinates
    int y;
};

struct host_state {
    web_view view;
    web_save save;
    input_event queue[QUEUE_SIZE];
    size_t head;
    size_t count;
    bool pressed[2]; // pressed on the canvas, not yet released
};

host_state state;

void enqueue(host_state* host, const input_event& event) {
    if (event.kind == input_kind::move && host->count > 0) {
        // Only the latest position of a run of moves matters.
        input_event* last = &host->queue[(host->head + host->count - 1) % QUEUE_SIZE];
        if (last->kind == input_kind::move) {
            *last = event;
            return;
        }
    }
    if (host->count == QUEUE_SIZE) {
        return; // the game has not looked for a long while: drop the newest
    }
    host->queue[(host->head + host->count) % QUEUE_SIZE] = event;
    ++host->count;
    web_wake();
}

bool deliver_input(host_state* host) {
    bool delivered = host->count > 0;
    while (host->count > 0) {
        const input_event& event = host->queue[host->head];
        host->head = (host->head + 1) % QUEUE_SIZE;
        --host->count;
        switch (event.kind) {
        case input_kind::key:
            machine_key_push(event.key.character, event.key.scan_code);
            break;
        case input_kind::move:
            machine_mouse_move(event.x, event.y);
            break;
        case input_kind::button:
            machine_mouse_move(event.x, event.y);
            machine_mouse_button(event.button, event.down);
            break;
        }
    }
    return delivered;
}

EM_BOOL on_key(int, const EmscriptenKeyboardEvent* event, void* context) {
    auto* host = static_cast<host_state*>(context);
    input_event input{};
    input.kind = input_kind::key;
    bool browser = event->ctrlKey || event->altKey || event->metaKey;
    uint32_t code = emscripten_compute_dom_pk_code(event->code);
    if (!web_key_from_dom(code, event->key, event->shiftKey, browser, &input.key)) {
        return EM_FALSE;
    }
    enqueue(host, input);
    return EM_TRUE; // F1, F5, F7, ESC and the rest are the game's here
}

input_event pointer_input(double client_x, double client_y, input_kind kind) {
    double rect[4];
    web_canvas_rect(rect);
    input_event input{};
    input.kind = kind;
    web_point_to_driver(client_x - rect[0], client_y - rect[1], rect[2], rect[3], &input.x,
                        &input.y);
    return input;
}

void enqueue_button(host_state* host, input_event input, int button, bool down) {
    input.kind = input_kind::button;
    input.button = button;
    input.down = down;
    host->pressed[button] = down;
    enqueue(host, input);
}

void idle(void* context, machine_activity since) {
    auto* host = static_cast<host_state*>(context);
    bool delivered = deliver_input(host);
    if (web_view_update(&host->view)) {
        web_put_frame(host->view.pixels, static_cast<int>(sizeof host->view.pixels));
    }
    if (since.clock_read) {
        // A timed pause: input waits in the queue until the pause is over.
        web_sleep(PAUSE_WAIT_MS, 0);
        return;
    }
    if (delivered) {
        return; // let the game take its input now
    }
    web_sleep(IDLE_WAIT_MS, 1);
    deliver_input(host);
}

void sleep(void*, uint32_t microseconds) {
    web_sleep(microseconds / 1000.0, 0);
}

void write_stdout(void*, const char* text, size_t length) {
    web_write_text(text, static_cast<int>(length));
}

bool replacing_file(void* context, const char* new_name, const char* path) {
    return web_save_keep(&static_cast<host_state*>(context)->save, new_name, path);
}

} // namespace

// The page's pointer events (ninegrid.js) call these, at the point given in
// CSS pixels of the viewport.
extern "C" {

EMSCRIPTEN_KEEPALIVE void web_pointer_move(double client_x, double client_y) {
    enqueue(&state, pointer_input(client_x, client_y, input_kind::move));
}

// A mouse or pen button (the browser numbers them left 0, middle 1, right
// 2) goes down on the canvas or up anywhere: a release counts only for a
// button pressed on the canvas, so a press elsewhere never reaches the
// driver and a button let go beside the canvas does not stay down.
EMSCRIPTEN_KEEPALIVE void web_pointer_button(int dom_button, int down, double client_x,
                                             double client_y) {
    int button = dom_button == 0 ? 0 : dom_button == 2 ? 1 : -1;
    if (button < 0 || (down == 0 && !state.pressed[button])) {
        return;
    }
    enqueue_button(&state, pointer_input(client_x, client_y, input_kind::button), button,
                   down != 0);
}

// A finished touch: a press and release at its point, of the button it
// stands for.
EMSCRIPTEN_KEEPALIVE void web_touch(double client_x, double client_y, int long_press,
                                    int note_mode) {
    input_event input = pointer_input(client_x, client_y, input_kind::button);
    int button = web_touch_button(input.x, input.y, long_press != 0, note_mode != 0);
    enqueue_button(&state, input, button, true);
    enqueue_button(&state, input, button, false);
}
}

machine_host web_host_start(const char* save_path) {
    web_save_restore(&state.save, save_path);
    // Keys go to the game wherever the focus is on the page; the page
    // keeps the ones a focused control of its own needs (ninegrid.js).
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, &state, EM_FALSE, on_key);
    web_set_screen(PC_SCREEN_WIDTH, PC_SCREEN_HEIGHT);
    machine_host host{};
    host.context = &state;
    host.idle = idle;
    host.write_stdout = write_stdout;
    host.sleep = sleep;
    host.replacing_file = replacing_file;
    return host;
}

void web_host_finish(int status) {
    emscripten_html5_remove_all_event_listeners();
    web_ended(status);
}
