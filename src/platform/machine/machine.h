// The emulated PC behind pc.h, as its front ends see it.
//
// A front end (the SDL window, the headless scripted runner, a test) powers
// the machine on with a configuration and a host, feeds it keys and mouse
// events, and reads back what the display shows. The machine is one global
// PC, as a PC is: it knows nothing of the game that runs on it. Everything
// here runs on the game's own thread; the host hooks are called from inside
// the services (idle yield, standard output, clock and retrace reads).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pc.h"

// How the machine's clock runs.
enum machine_clock_kind : uint8_t {
    // The host's local time of day; retrace waits sleep until the next
    // display refresh (about 70 Hz).
    MACHINE_CLOCK_REAL = 0,
    // A virtual clock for repeatable runs: starts at start_hundredths, moves
    // on by step_hundredths at every time-of-day read and every idle yield,
    // and by machine_clock_advance; retrace waits end at once.
    MACHINE_CLOCK_VIRTUAL = 1,
};

struct machine_config {
    bool has_vga;   // the display combination service answers as a VGA BIOS
    bool has_mouse; // a mouse driver is installed
    // Full path of the running program, put into the environment block
    // after its strings; null: the block carries no program path (count 0).
    const char* program_path;
    machine_clock_kind clock;
    uint32_t start_hundredths; // virtual clock: time of day at power-on, 1/100 s
    uint32_t step_hundredths;  // virtual clock: step per read and per yield
};

// What the program did between two calls of the idle hook, so that a front
// end can tell an input wait (it may block until the next host event) from
// a timed pause (it must let the clock run).
struct machine_activity {
    bool input_polled; // asked the keyboard (INT 21h 08h/0Bh/0Ch) or the mouse (INT 33h 03h/06h)
    bool clock_read;   // read the time of day (INT 21h 2Ch)
};

// Hooks a front end gives the machine. Any of them may be null.
struct machine_host {
    void* context;
    // Called by INT 2Fh AX=1680h and by waiting services: the front end
    // delivers input, presents the display, and may block waiting for
    // events. since: what the program did since the previous call.
    void (*idle)(void* context, machine_activity since);
    // DOS standard output while a text mode is shown. Null: host stdout.
    void (*write_stdout)(void* context, const char* text, size_t length);
    // Called by INT 10h AH=00h before the adapter changes mode: answers
    // whether the front end can show that mode (a window opens on the first
    // graphics mode). On false the mode set is ignored, as a monitor-less
    // adapter would, and INT 10h AH=0Fh still reports the old mode. Null:
    // every mode can be shown.
    bool (*display_mode)(void* context, uint8_t mode);
    // Every wait of the machine that is not an idle yield (the retrace wait
    // of the real clock, the DOS input wait without an idle hook) sleeps
    // here. Null: the host thread sleeps. A front end whose thread must not
    // block (a web page) sleeps asynchronously.
    void (*sleep)(void* context, uint32_t microseconds);
    // Called when the complete file new_name is about to take the place of
    // the file at path (a save): a front end that keeps files elsewhere as
    // well (a web page's storage) copies it there. Answers false when it
    // cannot; the old file then stays and the program is told the save
    // failed. Null: the file system alone keeps files.
    bool (*replacing_file)(void* context, const char* new_name, const char* path);
};

// Sets the machine to its power-on state (every other service stops the
// program with a message when called before this): text mode 3, empty type-ahead
// buffer, mouse centred with nothing pressed, cursor hidden, DAC as the BIOS
// leaves it. Can be called again to start over (tests do).
void machine_power_on(const machine_config* config, const machine_host* host);

// A defaults configuration: VGA, mouse, no program path, real clock.
machine_config machine_default_config();

// Waiting services (INT 21h AH=08h with nothing typed) call the host's idle
// hook in their wait loop, so a front end always gets to deliver input.

// Keyboard: puts one key into the type-ahead buffer as the BIOS keyboard
// handler does (character and scan code; character 0 for extended keys).
// Answers false when the 15-key buffer is full and the key is lost.
bool machine_key_push(uint8_t character, uint8_t scan_code);
size_t machine_key_count(); // keys waiting in the type-ahead buffer

// Mouse: moves the pointer to driver coordinates (x 0..639, y 0..199;
// clamped) and sets a button (0 left, 1 right) down or up. The driver
// counts a release when a button goes from down to up, and moves its
// cursor in video memory as a real driver does in graphics modes.
void machine_mouse_move(int x, int y);
void machine_mouse_button(int button, bool down);
bool machine_mouse_cursor_shown(); // hide counter at 0 and a driver reset done

// Clock: the time of day in hundredths since midnight, as INT 21h AH=2Ch
// would answer, without moving a virtual clock on.
uint32_t machine_clock_now();

// Clock: moves a virtual clock on by the given number of milliseconds
// (no effect on a real clock).
void machine_clock_advance(uint32_t milliseconds);

// Display: the current BIOS video mode.
uint8_t machine_video_mode();

// What the display shows now, as 320x200 colour indices (mode 13h: the
// byte; mode 04h: 0..3) and 256 RGB triples in 8 bits per component (the
// DAC's 6-bit values scaled, or the CGA palette in entries 0..3). The mouse
// cursor is in the picture when the driver shows it, since it lives in video
// memory. Answers false in a text mode, leaving both outputs untouched.
bool machine_display(uint8_t indices[PC_SCREEN_WIDTH * PC_SCREEN_HEIGHT], uint8_t rgb[768]);
