// The real PC behind pc.h, as the DOS platform's own files see it.
//
// The start-up code (dos_start.s) leaves the program in unreal mode with
// CS = DS = ES = SS at its PSP and the heap in a DOS block above it. A
// pointer is a 32-bit offset from DS's base, so a real-mode address
// segment:offset is the pointer (segment * 16 + offset - dos_base), wrapping
// modulo 4 GB for memory below the program.
#pragma once

#include <cstddef>
#include <cstdint>

// Registers in and out of a software interrupt, the segment registers
// included (a DOS call with a buffer names it by DS:DX or ES:DI).
struct dos_regs {
    uint16_t ax;
    uint16_t bx;
    uint16_t cx;
    uint16_t dx;
    uint16_t si;
    uint16_t di;
    uint16_t ds;
    uint16_t es;
    uint16_t flags; // out: bit 0 is the carry, DOS's error flag
};

constexpr uint16_t DOS_CARRY = 0x0001;

extern "C" {
// Raise the interrupt with the record's registers, read them back.
void dos_int10(dos_regs* regs);
void dos_int21(dos_regs* regs);
void dos_int2f(dos_regs* regs);
void dos_int33(dos_regs* regs);

// Loads DS, ES, FS and GS with 4 GB limits again (every interrupt caller
// does this on its way back).
void dos_unreal();

// Puts back the limit fault vector and, when the program left another
// one, the video mode of the start; then ends with the status.
[[noreturn]] void dos_exit(int status);

// The program's way in (src/frontends/dos/dos_main.cpp, like main), called
// by the start-up code with everything set up; never returns.
[[noreturn]] void dos_main();

// Set by the start-up code.
extern uint16_t dos_segment;         // our PSP: CS = DS = ES = SS
extern uint32_t dos_base;            // dos_segment * 16
extern uint16_t dos_heap_segment;    // the heap's DOS block
extern uint16_t dos_heap_paragraphs; // its size in 16-byte paragraphs, 0 without a heap
extern uint8_t dos_start_mode;       // the video mode found at start-up
}

// The pointer for a real-mode address.
inline uint8_t* dos_pointer(uint16_t segment, uint16_t offset) {
    uint32_t linear = static_cast<uint32_t>(segment) * 16 + offset;
    return reinterpret_cast<uint8_t*>(linear - dos_base);
}

// A real-mode address for a pointer: the segment as high as it can be, so
// the offset is 0..15 and a buffer of up to 65,520 bytes fits behind it.
struct dos_far {
    uint16_t segment;
    uint16_t offset;
};
inline dos_far dos_address(const void* pointer) {
    uint32_t linear = reinterpret_cast<uintptr_t>(pointer) + dos_base;
    return {static_cast<uint16_t>(linear >> 4), static_cast<uint16_t>(linear & 15)};
}

// A DOS call (INT 21h) with the buffer or name at DS:DX; answers the
// registers. The ES:DI name of a rename is set by the caller.
inline dos_regs dos_call_with(uint16_t ax, const void* buffer, uint16_t bx = 0, uint16_t cx = 0) {
    dos_far at = dos_address(buffer);
    dos_regs regs = {ax, bx, cx, at.offset, 0, 0, at.segment, dos_segment, 0};
    dos_int21(&regs);
    return regs;
}
