// The time of day through DOS, and a pause that gives the processor away
// while it waits instead of spinning.
#include "input/clock.h"

#include "input/idle.h"
#include "platform/pc.h"

clock_time clock_read() {
    pc_regs regs = {};
    regs.ax = pc_word(0x2C, 0);
    pc_int21(&regs);
    return {pc_high(regs.cx), pc_low(regs.cx), pc_high(regs.dx), pc_low(regs.dx)};
}

void clock_pause_one_second() {
    clock_time start = clock_read();
    uint8_t target = start.hundredths > 90 ? 90 : start.hundredths;
    while (clock_read().second == start.second) {
        idle_yield();
    }
    while (clock_read().hundredths < target) {
        idle_yield();
    }
}
