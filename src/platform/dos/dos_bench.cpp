// The bench build's timing and input script (see dos_bench.h).
//
// Times are counts of the timer chip's 1,193,182 Hz clock since the start.
// Channel 0 is switched to mode 2, whose counter runs down by one per clock
// (the BIOS's mode 3 runs down by two, twice per period), at the same
// 18.2 Hz interrupt rate; the BIOS tick count at 0040:006C gives the
// periods. bench/dos.sh reads the events printed at the end.
#include "platform/dos/dos_bench.h"

#include "platform/pc.h"

namespace {

struct bench_event {
    char code;
    uint32_t time;
};

// What the script does next: a key, or a left click at driver coordinates.
struct bench_input {
    char kind; // 'k' key, 'c' click
    uint16_t key;
    uint16_t x;
    uint16_t y;
};

// Select digit 5, put it into the second cell of the top row, three new
// puzzles, quit.
constexpr bench_input SCRIPT[] = {
    {'c', 0, 88, 99}, {'c', 0, 244, 27}, {'k', 'n', 0, 0},
    {'k', 'n', 0, 0}, {'k', 'n', 0, 0},  {'k', 27, 0, 0},
};
constexpr int SCRIPT_LENGTH = sizeof SCRIPT / sizeof SCRIPT[0];
constexpr int MAX_EVENTS = 96;

bench_event events[MAX_EVENTS];
int event_count = 0;
uint32_t start_ticks = 0;
int next_input = -1; // -1 until the start-up flush
bool key_pending = false;

uint32_t bios_ticks() {
    return *reinterpret_cast<volatile uint32_t*>(dos_pointer(0x40, 0x6C));
}

// The BIOS count and the latched timer agree when the count is the same
// before and after the latch: interrupts are on, so a period that ends in
// between is counted before the second read.
uint32_t now() {
    uint32_t ticks;
    uint32_t count;
    do {
        ticks = bios_ticks();
        pc_outb(0x43, 0x00); // latch channel 0
        uint8_t low = pc_inb(0x40);
        uint8_t high = pc_inb(0x40);
        count = static_cast<uint32_t>(high) << 8 | low;
    } while (bios_ticks() != ticks);
    uint32_t elapsed = count == 0 ? 0 : 65536 - count;
    return (ticks - start_ticks) * 65536 + elapsed;
}

void mark(char code) {
    if (event_count < MAX_EVENTS) {
        events[event_count++] = {code, now()};
    }
}

const bench_input* current_input() {
    return next_input >= 0 && next_input < SCRIPT_LENGTH ? &SCRIPT[next_input] : nullptr;
}

void write_number(uint32_t value) {
    char digits[12];
    int at = 11;
    digits[at] = '\0';
    do {
        digits[--at] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    pc_stdout(digits + at, static_cast<size_t>(11 - at));
}

} // namespace

void bench_start() {
    pc_outb(0x43, 0x34); // channel 0, low then high byte, mode 2
    pc_outb(0x40, 0);
    pc_outb(0x40, 0);
    start_ticks = bios_ticks();
    mark('S');
}

void bench_end() {
    mark('E');
    pc_outb(0x43, 0x36); // back to the BIOS's mode 3
    pc_outb(0x40, 0);
    pc_outb(0x40, 0);
    for (int i = 0; i < event_count; ++i) {
        char line[] = "BENCH x ";
        line[6] = events[i].code;
        pc_stdout(line, 8);
        write_number(events[i].time);
        pc_stdout("\n", 1);
    }
}

void bench_before_int21(dos_regs* regs) {
    uint8_t function = pc_high(regs->ax);
    const bench_input* input = current_input();
    // The script's key is answered without waiting at the keyboard.
    if (function == 0x08 && input != nullptr && input->kind == 'k') {
        regs->ax = 0x0B00;
        key_pending = true;
    }
}

void bench_after_int21(dos_regs* regs) {
    uint8_t function = pc_high(regs->ax);
    if (key_pending) {
        key_pending = false;
        regs->ax = pc_word(0x08, static_cast<uint8_t>(current_input()->key));
        ++next_input;
        mark('K');
        return;
    }
    const bench_input* input = current_input();
    if (function == 0x0B && input != nullptr && input->kind == 'k') {
        regs->ax = 0x0BFF;
    } else if (function == 0x0C && next_input < 0) {
        mark('F');
        next_input = 0;
    }
}

void bench_after_int33(uint16_t function, uint16_t button, dos_regs* regs) {
    if (function == 0x0001) {
        mark('V');
    } else if (function == 0x0002) {
        mark('H');
    }
    const bench_input* input = current_input();
    if (function == 0x0006 && button == 0 && input != nullptr && input->kind == 'c') {
        regs->ax = 0;
        regs->bx = 1;
        regs->cx = input->x;
        regs->dx = input->y;
        ++next_input;
        mark('C');
    }
}

void bench_file_closed() {
    mark('X');
}

void bench_after_inb(uint16_t port, uint8_t) {
    // Only the first read of a retrace wait: the drawing ends there.
    if (port == 0x3DA && (event_count == 0 || events[event_count - 1].code != 'W')) {
        mark('W');
    }
}
