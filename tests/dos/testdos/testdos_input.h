// Input from the script, the clock, and the mouse driver: the console calls
// of INT 21h, the idle call of INT 2Fh and INT 33h behave as the runner's
// emulated PC answers them, so the same script drives the program through
// the same steps. The clock is the runner's virtual clock: it starts at the
// script's time and moves on 10 ms at every time read and every idle call,
// and by the script's waits.
#pragma once

#include <cstdint>

void input_start(uint32_t start_hundredths);
// INT 21h 07h 08h 0Bh 0Ch 2Ch in testdos_frame; false for other functions.
bool input_dos_service();
// INT 2Fh.
void input_multiplex();
// INT 33h.
void input_mouse();
// After a mode set by INT 10h AH=00h: the cursor is drawn anew.
void input_after_mode_set();
