// The script's steps, the virtual clock, the type-ahead buffer and the
// mouse driver with its arrow cursor.
#include "testdos_input.h"

#include "testdos.h"
#include "testdos_out.h"

#include "platform/machine/machine_cursor.h"
#include "platform/pc.h"

namespace {

// The clock wraps at 86,400,000 ms, so the time of day rolls over at midnight.
constexpr uint32_t MS_PER_DAY = 24u * 60 * 60 * 1000;
constexpr uint32_t STEP_MS = 10;
constexpr uint8_t CTRL_C = 0x03;

// Head equal to tail means empty, so a full ring leaves one slot unused and holds at most 15 keys.
constexpr int KEY_SLOTS = 16; // one stays empty: 15 keys
constexpr int MAX_PAUSE_SHOTS = 16;
// The driver reports x in a 640-wide range; each screen pixel covers two driver columns, so the
// cursor is drawn at x / 2.
constexpr int MAX_X = 639;
constexpr int MAX_Y = 199;

struct key {
    uint8_t character;
    uint8_t scan_code;
};

// hide_counter is 0 when shown and negative when hidden; saved holds the pixels under the cursor
// box drawn at cursor_x, cursor_y in screen pixels.
struct mouse_state {
    int x, y;
    uint16_t buttons;
    uint16_t release_count[2];
    int release_x[2], release_y[2];
    int hide_counter;
    bool reset_done;
    bool cursor_drawn;
    int cursor_x, cursor_y;
    uint8_t saved[MACHINE_CURSOR_WIDTH * MACHINE_CURSOR_HEIGHT];
};

struct input_state {
    uint32_t clock_ms;
    bool clock_read; // since the last idle call
    key keys[KEY_SLOTS];
    int head, tail;
    bool scan_pending;
    uint8_t scan_code;
    bool break_pending; // Ctrl+Break pressed, not yet seen by DOS
    uint16_t next_step;
    bool in_pause;
    const char* pause_shots[MAX_PAUSE_SHOTS];
    int pause_shot_count;
    mouse_state mouse;
};

input_state state;

void clock_add(uint32_t ms) {
    // Reducing ms first keeps the sum below 2 × 86,400,000, which fits 32 bits. For example,
    // 86,399,995 + 10 gives 5.
    state.clock_ms = (state.clock_ms + ms % MS_PER_DAY) % MS_PER_DAY;
}

// --- Video memory, for the cursor ---------------------------------------------
bool graphics() {
    uint8_t mode = testdos_video_mode();
    return mode == 0x13 || mode == 0x04;
}

uint8_t* cga_byte(int x, int y) {
    // In mode 04h, even rows sit at 0000h and odd rows at 2000h, with 80 bytes per row and 4
    // pixels per byte. For example, x=5, y=3 gives 2000h + 80 + 1 = 2051h.
    return testdos_far(0xB800, static_cast<uint16_t>((y & 1) * 0x2000 + (y >> 1) * 80 + (x >> 2)));
}

uint8_t get_pixel(int x, int y) {
    if (testdos_video_mode() == 0x13) {
        return *testdos_far(0xA000, static_cast<uint16_t>(y * PC_SCREEN_WIDTH + x));
    }
    // The leftmost pixel of a byte is in its top two bits: x&3=0 shifts by 6, and x&3=3 shifts by
    // 0.
    return static_cast<uint8_t>((*cga_byte(x, y) >> (6 - 2 * (x & 3))) & 3);
}

void set_pixel(int x, int y, uint8_t colour) {
    if (testdos_video_mode() == 0x13) {
        *testdos_far(0xA000, static_cast<uint16_t>(y * PC_SCREEN_WIDTH + x)) = colour;
        return;
    }
    uint8_t* byte = cga_byte(x, y);
    int shift = 6 - 2 * (x & 3);
    *byte = static_cast<uint8_t>((*byte & ~(3 << shift)) | ((colour & 3) << shift));
}

// --- The mouse driver -----------------------------------------------------------
bool cursor_visible() {
    return state.mouse.reset_done && state.mouse.hide_counter == 0 && graphics();
}

bool on_screen(int x, int y) {
    return x >= 0 && x < PC_SCREEN_WIDTH && y >= 0 && y < PC_SCREEN_HEIGHT;
}

// The early return keeps saved from being overwritten with the cursor's own pixels. Off-screen
// cells are skipped. '.' cells stay transparent, 'X' cells are painted 0, and the rest are painted
// 15 in mode 13h or 3 in CGA.
void draw_cursor() {
    mouse_state& m = state.mouse;
    if (m.cursor_drawn) {
        return;
    }
    int left = m.x / 2;
    uint8_t white = testdos_video_mode() == 0x13 ? 15 : 3;
    for (int r = 0; r < MACHINE_CURSOR_HEIGHT; ++r) {
        for (int c = 0; c < MACHINE_CURSOR_WIDTH; ++c) {
            if (!on_screen(left + c, m.y + r)) {
                continue;
            }
            m.saved[r * MACHINE_CURSOR_WIDTH + c] = get_pixel(left + c, m.y + r);
            if (MACHINE_CURSOR_ARROW[r][c] != '.') {
                set_pixel(left + c, m.y + r, MACHINE_CURSOR_ARROW[r][c] == 'X' ? 0 : white);
            }
        }
    }
    // The drawn position is kept so that erase_cursor restores that spot even after m.x and m.y
    // have moved on.
    m.cursor_x = left;
    m.cursor_y = m.y;
    m.cursor_drawn = true;
}

void erase_cursor() {
    mouse_state& m = state.mouse;
    if (!m.cursor_drawn) {
        return;
    }
    for (int r = 0; r < MACHINE_CURSOR_HEIGHT; ++r) {
        for (int c = 0; c < MACHINE_CURSOR_WIDTH; ++c) {
            if (on_screen(m.cursor_x + c, m.cursor_y + r)) {
                set_pixel(m.cursor_x + c, m.cursor_y + r, m.saved[r * MACHINE_CURSOR_WIDTH + c]);
            }
        }
    }
    m.cursor_drawn = false;
}

// Leaves the cursor hidden at the centre (320, 100) with no releases recorded; buttons and
// reset_done are left as they are.
void centre_and_forget() {
    mouse_state& m = state.mouse;
    m.hide_counter = -1;
    m.x = (MAX_X + 1) / 2;
    m.y = (MAX_Y + 1) / 2;
    for (int b = 0; b < 2; ++b) {
        m.release_count[b] = 0;
        m.release_x[b] = 0;
        m.release_y[b] = 0;
    }
}

void mouse_move(int x, int y) {
    mouse_state& m = state.mouse;
    x = x < 0 ? 0 : (x > MAX_X ? MAX_X : x);
    y = y < 0 ? 0 : (y > MAX_Y ? MAX_Y : y);
    // A redraw is needed only when the pixel column or the row changes. For example, x going from
    // 100 to 101 stays in column 50.
    bool moved = (x / 2 != m.x / 2) || (y != m.y);
    m.x = x;
    m.y = y;
    if (moved && m.cursor_drawn) {
        erase_cursor();
        draw_cursor();
    }
}

// A release is counted only on a down-to-up change, at the current position, and the count stops
// at FFFFh.
void mouse_button(int button, bool down) {
    mouse_state& m = state.mouse;
    uint16_t bit = static_cast<uint16_t>(1u << button);
    if ((m.buttons & bit) != 0 && !down) {
        if (m.release_count[button] < 0xFFFF) {
            ++m.release_count[button];
        }
        m.release_x[button] = m.x;
        m.release_y[button] = m.y;
    }
    m.buttons = static_cast<uint16_t>(down ? (m.buttons | bit) : (m.buttons & ~bit));
}

// --- The type-ahead buffer and the script -------------------------------------
bool keys_waiting() {
    return state.head != state.tail;
}

// A key pushed into a full buffer is dropped.
void key_push(uint8_t character, uint8_t scan_code) {
    int next = (state.tail + 1) % KEY_SLOTS;
    if (next != state.head) {
        state.keys[state.tail] = {character, scan_code};
        state.tail = next;
    }
}

// Callers must check keys_waiting first; nothing here guards against an empty buffer.
key key_take() {
    key taken = state.keys[state.head];
    state.head = (state.head + 1) % KEY_SLOTS;
    return taken;
}

void carry_out(const testdos_input& input) {
    // Script x is a pixel in 0..319, doubled into the driver's range, so 319 becomes 638.
    int x = input.x * 2;
    switch (input.kind) {
    case TESTDOS_KEY:
        key_push(input.character, input.scan_code);
        break;
    case TESTDOS_CLICK:
        mouse_move(x, input.y);
        mouse_button(input.button, true);
        mouse_button(input.button, false);
        break;
    case TESTDOS_PRESS:
    case TESTDOS_RELEASE:
        mouse_move(x, input.y);
        mouse_button(input.button, input.kind == TESTDOS_PRESS);
        break;
    case TESTDOS_MOVE:
        mouse_move(x, input.y);
        break;
    case TESTDOS_WAIT:
        clock_add(input.milliseconds);
        break;
    case TESTDOS_SHOT:
        out_shot(input.shot);
        break;
    case TESTDOS_PAUSESHOT:
        // Pause shots queue up to 16 and later ones are dropped. The pointers refer to the names
        // inside the disk's input records.
        if (state.pause_shot_count < MAX_PAUSE_SHOTS) {
            state.pause_shots[state.pause_shot_count++] = input.shot;
        }
        break;
    case TESTDOS_CTRL_BREAK:
        state.break_pending = true;
        break;
    default:
        break;
    }
}

// Takes the oldest queued shot and shifts the rest down one place.
void take_pause_shot() {
    out_shot(state.pause_shots[0]);
    --state.pause_shot_count;
    for (int i = 0; i < state.pause_shot_count; ++i) {
        state.pause_shots[i] = state.pause_shots[i + 1];
    }
}

// The runner's idle hook: a yield after a time read belongs to a timed
// pause; any other carries out the script's next step.
void idle() {
    // Every yield costs 10 ms. A yield after a time read takes at most one pause shot, on entering
    // the pause; the pause lasts until a yield with no time read, which then runs one whole step.
    clock_add(STEP_MS);
    bool clock_read = state.clock_read;
    state.clock_read = false;
    if (clock_read) {
        if (!state.in_pause && state.pause_shot_count > 0) {
            take_pause_shot();
        }
        state.in_pause = true;
        return;
    }
    state.in_pause = false;
    const testdos_header* disk = testdos_disk();
    if (state.next_step < disk->step_count) {
        const auto* steps = reinterpret_cast<const testdos_step*>(
            testdos_linear(TESTDOS_DISK_ADDRESS + disk->steps_offset));
        const auto* inputs = reinterpret_cast<const testdos_input*>(
            testdos_linear(TESTDOS_DISK_ADDRESS + disk->inputs_offset));
        const testdos_step& step = steps[state.next_step++];
        for (uint16_t i = 0; i < step.input_count; ++i) {
            carry_out(inputs[step.first_input + i]);
        }
        return;
    }
    // Keys from earlier steps are still unread, so the script has not run dry for the caller yet.
    if (keys_waiting()) {
        return;
    }
    // With no steps and no keys left, the run ends through out_finish: 4 when pause shots are
    // still queued, else 3.
    if (state.pause_shot_count > 0) {
        out_note("pauseshot: the script ended before a timed pause");
        out_finish(4);
    }
    out_note("script ended while the game was waiting for input");
    out_finish(3);
}

// DOS looks for Ctrl+C and Ctrl+Break at its console calls; either makes
// the call end in INT 23h.
bool break_seen() {
    // A pending Ctrl+Break wins and leaves a Ctrl+C in the buffer. Only a Ctrl+C that triggers
    // here is taken out of the buffer.
    if (state.break_pending || (keys_waiting() && state.keys[state.head].character == CTRL_C)) {
        if (!state.break_pending) {
            key_take();
        }
        state.break_pending = false;
        testdos_break = 1;
        return true;
    }
    return false;
}

// AH=08h: an extended key comes in two calls, 0 and then its scan code.
bool console_input(uint8_t* character, bool check_break) {
    // The second call for an extended key returns the scan code saved by the first.
    if (state.scan_pending) {
        state.scan_pending = false;
        *character = state.scan_code;
        return true;
    }
    // Script steps run until a key or a Ctrl+Break arrives; idle may end the run instead.
    while (!keys_waiting() && !state.break_pending) {
        idle();
    }
    // Only AH=08h checks for breaks; AH=07h passes Ctrl+C through as a character.
    if (check_break && break_seen()) {
        return false;
    }
    if (!keys_waiting()) {
        return false; // Ctrl+Break at a raw input: nothing typed yet
    }
    key taken = key_take();
    // Character 0 marks an extended key: this call returns 0, and the next returns its scan code.
    if (taken.character == 0) {
        state.scan_pending = true;
        state.scan_code = taken.scan_code;
    }
    *character = taken.character;
    return true;
}

// AH=0Bh sets AL to FFh when input waits and 00h otherwise, leaving AL unset when a break is seen.
// AH=0Ch flushes the buffer and then runs AL's function only if it is 07h or 08h.
void console_call(uint8_t function) {
    uint8_t character = 0;
    if (function == 0x0B) {
        if (!break_seen()) {
            testdos_set_al(state.scan_pending || keys_waiting() ? 0xFF : 0x00);
        }
        return;
    }
    if (function == 0x0C) {
        state.head = state.tail;
        state.scan_pending = false;
        function = testdos_al();
        if (function != 0x07 && function != 0x08) {
            return;
        }
    }
    if (console_input(&character, function == 0x08)) {
        testdos_set_al(character);
    }
}

// Returns the time from before the 10 ms step. For example, 45,296,780 ms is 4,529,678 hundredths,
// so CH=12, CL=34, DH=56 and DL=78. Flagging the read makes the next idle count as a timed pause.
void time_of_day() {
    state.clock_read = true;
    uint32_t now = state.clock_ms / 10;
    clock_add(STEP_MS);
    uint32_t seconds = now / 100;
    testdos_set16(&testdos_frame.ecx,
                  static_cast<uint16_t>(((seconds / 3600) << 8) | (seconds / 60 % 60)));
    testdos_set16(&testdos_frame.edx, static_cast<uint16_t>(((seconds % 60) << 8) | (now % 100)));
}

} // namespace

void input_start(uint32_t start_hundredths) {
    // Hundredths become milliseconds and wrap at one day.
    state.clock_ms = (start_hundredths * 10) % MS_PER_DAY;
    centre_and_forget();
}

bool input_dos_service() {
    uint8_t function = testdos_ah();
    switch (function) {
    case 0x07:
    case 0x08:
    case 0x0B:
    case 0x0C:
        console_call(function);
        return true;
    case 0x2C:
        time_of_day();
        return true;
    default:
        return false;
    }
}

// Only AX=1680h is answered: it runs one idle step and returns AX=1600h; other functions are left
// untouched.
void input_multiplex() {
    if (testdos_ax() == 0x1680) {
        idle();
        testdos_set_ax(0x1600);
    }
}

void input_mouse() {
    mouse_state& m = state.mouse;
    switch (testdos_ax()) {
    // Reset erases the cursor, leaves it hidden at the centre, and reports AX=FFFFh with 2 buttons
    // in BX.
    case 0x0000:
        erase_cursor();
        centre_and_forget();
        m.reset_done = true;
        testdos_set_ax(0xFFFF);
        testdos_set16(&testdos_frame.ebx, 2);
        return;
    case 0x0001:
        // Show raises the counter only up to 0; each hide (02h) lowers it by one, so two hides
        // need two shows.
        if (m.hide_counter < 0) {
            ++m.hide_counter;
        }
        if (cursor_visible()) {
            draw_cursor();
        }
        return;
    case 0x0002:
        erase_cursor();
        --m.hide_counter;
        return;
    case 0x0003:
        testdos_set16(&testdos_frame.ebx, m.buttons);
        testdos_set16(&testdos_frame.ecx, static_cast<uint16_t>(m.x));
        testdos_set16(&testdos_frame.edx, static_cast<uint16_t>(m.y));
        return;
    case 0x0006: {
        // The button number is BX. After it is read, that button's release count and position are
        // cleared. Numbers above 1 get zeros, with AX still holding the button state.
        uint16_t button = static_cast<uint16_t>(testdos_frame.ebx);
        testdos_set_ax(m.buttons);
        if (button > 1) {
            testdos_set16(&testdos_frame.ebx, 0);
            testdos_set16(&testdos_frame.ecx, 0);
            testdos_set16(&testdos_frame.edx, 0);
            return;
        }
        testdos_set16(&testdos_frame.ebx, m.release_count[button]);
        testdos_set16(&testdos_frame.ecx, static_cast<uint16_t>(m.release_x[button]));
        testdos_set16(&testdos_frame.edx, static_cast<uint16_t>(m.release_y[button]));
        m.release_count[button] = 0;
        m.release_x[button] = 0;
        m.release_y[button] = 0;
        return;
    }
    default:
        return;
    }
}

void input_after_mode_set() {
    // A mode set replaces the screen, so the saved pixels are stale: the cursor is marked as not
    // drawn so that nothing is restored, and it is drawn fresh if visible.
    state.mouse.cursor_drawn = false;
    if (cursor_visible()) {
        draw_cursor();
    }
}
