// The DOS time of day, and the timed pause that waits on it.
#pragma once

#include <cstdint>

// A reading of the DOS clock (INT 21h AH=2Ch).
struct clock_time {
    uint8_t hour;       // 0..23
    uint8_t minute;     // 0..59
    uint8_t second;     // 0..59
    uint8_t hundredths; // 0..99
};

// Reads the time of day once.
clock_time clock_read();

// Waits about one second by the DOS clock, yielding the processor on every
// turn: for the second to change, then for the hundredths to reach where
// they started (capped at 90, so the second half cannot miss its mark).
// Input typed meanwhile stays queued.
void clock_pause_one_second();
