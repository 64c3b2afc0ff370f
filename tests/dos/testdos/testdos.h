// The test DOS's core: the caller's registers as the service entries
// (testdos_boot.s) saved them, the assembly helpers, and flat access to
// real-mode memory.
//
// The test DOS runs at segment 0 with 4 GB limits on DS and ES, so a
// pointer is a linear address.
#pragma once

#include <cstddef>
#include <cstdint>

#include "testdos_image.h"

struct testdos_registers {
    uint32_t eax, ebx, ecx, edx, esi, edi, ebp;
    uint16_t ds, es, fs, gs;
    uint16_t flags; // the caller's, handed back by IRET
    uint16_t ss;
    uint32_t esp;
    uint8_t vector;
    uint8_t padding[3];
};

extern "C" {
extern testdos_registers testdos_frame;
extern uint32_t testdos_old_int08;
extern uint32_t testdos_old_int10;
extern uint32_t testdos_program_int0d;
extern uint32_t testdos_limit_faults;
extern uint32_t testdos_limit_resets;
extern uint8_t testdos_reset_limits; // TESTDOS_RESET_* bits
extern uint8_t testdos_break;        // set: the entry raises INT 23h on its way out

void testdos_start();
void testdos_service();
[[noreturn]] void testdos_run(uint32_t psp);
void testdos_bios10();
uint32_t testdos_critical(uint32_t ax, uint32_t di);
void testdos_flat();

void testdos_entry_08();
void testdos_entry_0d();
void testdos_entry_10();
void testdos_entry_20();
void testdos_entry_21();
void testdos_entry_23();
void testdos_entry_24();
void testdos_entry_2f();
void testdos_entry_33();
}

constexpr uint16_t TESTDOS_CARRY = 0x0001;

// Every fixed address goes through here: the empty asm puts it in a
// register. g++ -m16 writes a constant address as a 16-bit displacement,
// silently cut at 64 KB, and takes a pointer to a low address (the vector
// table) for one to an empty object.
inline uint8_t* testdos_linear(uint32_t address) {
    asm("" : "+r"(address));
    return reinterpret_cast<uint8_t*>(address);
}
inline uint8_t* testdos_far(uint16_t segment, uint16_t offset) {
    return testdos_linear(static_cast<uint32_t>(segment) * 16 + offset);
}

inline uint8_t testdos_ah() {
    return static_cast<uint8_t>(testdos_frame.eax >> 8);
}
inline uint8_t testdos_al() {
    return static_cast<uint8_t>(testdos_frame.eax);
}
inline uint16_t testdos_ax() {
    return static_cast<uint16_t>(testdos_frame.eax);
}
inline void testdos_set_ax(uint16_t value) {
    testdos_frame.eax = (testdos_frame.eax & 0xFFFF0000u) | value;
}
inline void testdos_set_al(uint8_t value) {
    testdos_frame.eax = (testdos_frame.eax & 0xFFFFFF00u) | value;
}
inline void testdos_set16(uint32_t* reg, uint16_t value) {
    *reg = (*reg & 0xFFFF0000u) | value;
}
// A DOS call's outcome: carry clear, or carry set with the error in AX.
inline void testdos_succeed() {
    testdos_frame.flags &= static_cast<uint16_t>(~TESTDOS_CARRY);
}
inline void testdos_fail(uint16_t error) {
    testdos_frame.flags |= TESTDOS_CARRY;
    testdos_set_ax(error);
}

inline void testdos_outb(uint16_t port, uint8_t value) {
    asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}
inline uint8_t testdos_inb(uint16_t port) {
    uint8_t value;
    asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

// The disk's header, at TESTDOS_DISK_ADDRESS.
inline testdos_header* testdos_disk() {
    return reinterpret_cast<testdos_header*>(testdos_linear(TESTDOS_DISK_ADDRESS));
}

// The BIOS's current video mode (its data area, 0040:0049).
inline uint8_t testdos_video_mode() {
    return *testdos_far(0x40, 0x49);
}

void* memcpy(void* destination, const void* source, size_t count) noexcept;
void* memset(void* destination, int value, size_t count) noexcept;
int memcmp(const void* a, const void* b, size_t count) noexcept;
