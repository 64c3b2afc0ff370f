// The bench build's probes in the DOS services. In the bench build
// (NINEGRID_DOS_BENCH) they time the program with the PC's timer chip and
// play a fixed input script; in the game they are empty and compile away.
#pragma once

#include <cstdint>

#include "platform/dos/dos.h"

#ifdef NINEGRID_DOS_BENCH

// Program entry: reprograms the timer and takes the time.
void bench_start();
// Program end: prints the events with their times on standard output.
void bench_end();
// After a file is closed.
void bench_file_closed();
// Around DOS calls: marks key reads and the start-up flush, and
// answers console input from the script.
void bench_before_int21(dos_regs* regs);
void bench_after_int21(dos_regs* regs);
// After mouse calls: marks cursor shows and hides, answers release queries
// from the script.
void bench_after_int33(uint16_t function, uint16_t button, dos_regs* regs);
// After port reads: marks the start of a retrace wait.
void bench_after_inb(uint16_t port, uint8_t value);

#else

inline void bench_start() {}
inline void bench_end() {}
inline void bench_file_closed() {}
inline void bench_before_int21(dos_regs*) {}
inline void bench_after_int21(dos_regs*) {}
inline void bench_after_int33(uint16_t, uint16_t, dos_regs*) {}
inline void bench_after_inb(uint16_t, uint8_t) {}

#endif
