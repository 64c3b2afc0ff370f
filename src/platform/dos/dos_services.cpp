// pc.h on a real PC: the interrupts are raised, the ports read and written,
// memory reached through flat offsets in unreal mode.
//
// The game's own calls need no segment registers, so DS and ES stay at our
// segment for them. The mouse vector is looked at before the driver is
// called: on a DOS without a mouse driver it may be zero, and an INT 33h
// there would jump into the interrupt table.
#include "platform/pc.h"

#include "platform/dos/dos.h"
#include "platform/dos/dos_bench.h"

namespace {

dos_regs from_pc(const pc_regs* regs) {
    return {regs->ax, regs->bx, regs->cx, regs->dx, 0, 0, dos_segment, dos_segment, 0};
}

void to_pc(const dos_regs* regs, pc_regs* out) {
    out->ax = regs->ax;
    out->bx = regs->bx;
    out->cx = regs->cx;
    out->dx = regs->dx;
}

bool mouse_vector_set() {
    const uint8_t* vector = dos_pointer(0, 0x33 * 4);
    return (vector[0] | vector[1] | vector[2] | vector[3]) != 0;
}

// DOS write to standard output (handle 1) of bytes that lie in one piece.
void write_stdout(const char* text, size_t length) {
    while (length > 0) {
        uint16_t piece = length > 0xFFF0 ? 0xFFF0 : static_cast<uint16_t>(length);
        dos_call_with(0x4000, text, 1, piece);
        text += piece;
        length -= piece;
    }
}

} // namespace

void pc_int10(pc_regs* regs) {
    dos_regs r = from_pc(regs);
    dos_int10(&r);
    to_pc(&r, regs);
}

void pc_int21(pc_regs* regs) {
    dos_regs r = from_pc(regs);
    bench_before_int21(&r);
    dos_int21(&r);
    bench_after_int21(&r);
    to_pc(&r, regs);
}

void pc_int2f(pc_regs* regs) {
    dos_regs r = from_pc(regs);
    dos_int2f(&r);
    to_pc(&r, regs);
}

void pc_int33(pc_regs* regs) {
    dos_regs r = from_pc(regs);
    if (mouse_vector_set()) {
        dos_int33(&r);
    } else {
        r.ax = 0; // as a driver that is not there: reset answers "none"
    }
    bench_after_int33(regs->ax, regs->bx, &r);
    to_pc(&r, regs);
}

uint8_t pc_inb(uint16_t port) {
    uint8_t value;
    asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
    bench_after_inb(port, value);
    return value;
}

void pc_outb(uint16_t port, uint8_t value) {
    asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

uint8_t* pc_memory(uint16_t segment, uint16_t offset) {
    return dos_pointer(segment, offset);
}

// DOS leaves line ends alone on a file or a serial console: each LF goes out
// as CR LF.
void pc_stdout(const char* text, size_t length) {
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '\n') {
            write_stdout(text + start, i - start);
            write_stdout("\r\n", 2);
            start = i + 1;
        }
    }
    write_stdout(text + start, length - start);
}
