// Shared state of the emulated PC, seen only by src/platform/machine*.cpp.
//
// The machine is one global record, as a PC is one box: memory, the video
// adapter with its DAC, the keyboard buffer, the mouse driver and the clock.
// Each device file works on its own part of it; the helpers declared here
// are how the devices reach each other (the mouse draws into video memory,
// standard output draws text, the idle yield moves the clock).
#pragma once

#include "platform/machine/machine.h"
#include "platform/machine/machine_cursor.h"
#include "platform/pc.h"

#include <cstddef>
#include <cstdint>

// Real-mode address space: 1 MiB.
constexpr size_t MACHINE_MEMORY_SIZE = 0x100000;

// Where DOS put our program: the environment block, then the PSP.
constexpr uint16_t MACHINE_ENV_SEGMENT = 0x0800;
constexpr uint16_t MACHINE_PSP_SEGMENT = 0x0A00;
// Longest program path the environment block has room for.
constexpr size_t MACHINE_MAX_PROGRAM_PATH = 4096;

// Video memory.
constexpr uint16_t MACHINE_VGA_SEGMENT = 0xA000;
constexpr uint16_t MACHINE_CGA_SEGMENT = 0xB800;
constexpr uint8_t MACHINE_MODE_TEXT = 0x03;
constexpr uint8_t MACHINE_MODE_CGA = 0x04;
constexpr uint8_t MACHINE_MODE_VGA = 0x13;

// The BIOS keyboard buffer holds 16 words but one slot always stays empty
// (head == tail means empty), so it takes 15 keys.
constexpr size_t MACHINE_KEY_SLOTS = 16;

struct machine_key {
    uint8_t character;
    uint8_t scan_code;
};

// The video adapter: mode, BIOS text cursor, DAC and retrace.
struct machine_video_state {
    uint8_t mode;
    uint8_t cursor_row; // BIOS cursor of page 0
    uint8_t cursor_column;
    uint8_t dac[768]; // 6-bit red, green, blue per colour
    uint8_t dac_write_index;
    uint8_t dac_read_index;
    uint8_t dac_write_step; // 0..2: red, green, blue of the next write
    uint8_t dac_read_step;
    uint8_t dac_latch[3];         // components written so far for the current index
    bool retrace_state;           // the state the last 3DAh read answered
    int64_t retrace_last_edge_ns; // real clock: when that state began
};

// The BIOS keyboard buffer.
struct machine_keyboard_state {
    machine_key keys[MACHINE_KEY_SLOTS];
    size_t head;
    size_t tail;
};

// DOS: the scan code of an extended key, owed to the next input call.
struct machine_dos_state {
    bool scan_pending;
    uint8_t scan_code;
};

// The mouse driver and the cursor it draws.
struct machine_mouse_state {
    int x;            // 0..639
    int y;            // 0..199
    uint16_t buttons; // bit 0 left, bit 1 right, held now
    uint16_t release_count[2];
    int release_x[2];
    int release_y[2];
    int hide_counter; // cursor shows at 0
    bool reset_done;
    bool cursor_drawn;
    int cursor_pixel_x; // screen pixel of the drawn hot spot
    int cursor_pixel_y;
    uint8_t cursor_saved[MACHINE_CURSOR_WIDTH * MACHINE_CURSOR_HEIGHT];
};

struct machine_clock_state {
    uint64_t virtual_ms; // virtual clock, milliseconds since midnight
};

struct machine_state {
    bool powered;
    machine_config config;
    machine_host host;
    // What the program did since the last idle hook call.
    machine_activity activity;

    uint8_t memory[MACHINE_MEMORY_SIZE];

    machine_video_state video;
    machine_keyboard_state keyboard;
    machine_dos_state dos;
    machine_mouse_state mouse;
    machine_clock_state clock;
};

extern machine_state g_machine;

// Stops the program with a message when no front end powered the machine
// on: a service called first is a front end's mistake, not a default.
void machine_require_powered();

// Clock (machine_clock.cpp).
void machine_clock_reset();
// Time of day in hundredths since midnight, moving a virtual clock on.
uint32_t machine_clock_read();
// A virtual clock moves on by its step, as at every time-of-day read and
// every idle yield (a real clock runs by itself).
void machine_clock_step();
// The host's monotonic clock, in nanoseconds.
int64_t machine_monotonic_ns();
// Waits until the monotonic clock reaches until_ns, through the host's
// sleep hook when it has one.
void machine_sleep_until(int64_t until_ns);

// Idle: one turn of a waiting service or INT 2Fh AX=1680h. Answers whether a
// host took the time slice.
bool machine_idle();

// Video (machine_video.cpp).
void machine_video_reset();
bool machine_video_graphics(); // mode 04h or 13h
uint8_t machine_video_get_pixel(int x, int y);
void machine_video_set_pixel(int x, int y, uint8_t colour);
uint8_t machine_video_white(); // the brightest colour of the current mode
// Draws one character into the 8x8 cell at the cursor and moves the cursor
// as a teletype does (graphics modes only).
void machine_video_tty_put(uint8_t character);

// Palette (machine_palette.cpp).
void machine_palette_default(uint8_t dac[768]);

// Font (machine_font.cpp): 8 rows of the glyph, leftmost pixel in bit 7.
const uint8_t* machine_font_glyph(uint8_t character);

// DOS (machine_dos.cpp): builds the PSP and the environment block.
void machine_dos_power_on();

// Keyboard (machine_keyboard.cpp).
void machine_keyboard_reset();
bool machine_keyboard_waiting();
machine_key machine_keyboard_take(); // only when machine_keyboard_waiting()
void machine_keyboard_flush();

// Mouse (machine_mouse.cpp).
void machine_mouse_power_on();
// A mode set forgets the pixels saved under the cursor and redraws it.
void machine_mouse_after_mode_set();
