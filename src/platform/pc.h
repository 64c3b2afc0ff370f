// The services of the PC that the game runs on.
//
// This is the whole of what the game knows about its machine: the software
// interrupts it calls (video BIOS, DOS, multiplex, mouse driver), the I/O
// ports it touches, real-mode memory (video memory, the program segment
// prefix and the environment block) and DOS standard output. Each call
// behaves as the real service does, register for register, so that a DOS
// build can map these one to one onto int86/inp/outp/MK_FP. On Linux an
// emulated PC (machine.h) stands behind them.
#pragma once

#include <cstddef>
#include <cstdint>

// The screen of the graphics modes (04h and 13h), in pixels.
constexpr int PC_SCREEN_WIDTH = 320;
constexpr int PC_SCREEN_HEIGHT = 200;

// Registers in and out of a software interrupt. Only the four general
// registers are used by the services the game calls.
struct pc_regs {
    uint16_t ax;
    uint16_t bx;
    uint16_t cx;
    uint16_t dx;
};

// Halves of a 16-bit register (AH/AL and so on).
inline uint8_t pc_high(uint16_t reg) {
    return static_cast<uint8_t>(reg >> 8);
}
inline uint8_t pc_low(uint16_t reg) {
    return static_cast<uint8_t>(reg & 0xFF);
}
inline uint16_t pc_word(uint8_t high, uint8_t low) {
    return static_cast<uint16_t>((high << 8) | low);
}

// INT 10h, video BIOS. Functions answered:
//   AH=00h set mode AL (03h text, 04h CGA 320x200x4, 13h VGA 320x200x256);
//          clears the mode's video memory and resets the DAC/palette.
//   AH=02h set cursor: BH page (0), DH row, DL column.
//   AH=0Fh get mode: AL mode, AH columns, BH page.
//   AX=1A00h display combination: AL=1Ah and BL active display code when
//          the adapter is a VGA; AL unchanged otherwise.
void pc_int10(pc_regs* regs);

// INT 21h, DOS. Functions answered:
//   AH=08h console input without echo: waits, AL = character (0 announces
//          an extended key whose scan code the next call returns).
//   AH=0Bh input status: AL=FFh when a character waits, else 00h.
//   AH=0Ch flush the type-ahead buffer, then run input function AL (00h:
//          none).
//   AH=2Ch time of day: CH hour, CL minute, DH second, DL hundredths.
//   AH=62h PSP address: BX segment of the program segment prefix; its word
//          at offset 2Ch is the segment of the environment block.
void pc_int21(pc_regs* regs);

// INT 2Fh, multiplex. AX=1680h releases the rest of the time slice (AL=00h
// when a host took it). This is where the emulated PC meets its front end.
void pc_int2f(pc_regs* regs);

// INT 33h, mouse driver. Functions answered (AX in):
//   0000h reset: AX=FFFFh and BX buttons when installed, else AX=0000h;
//         the cursor is left hidden (hide counter -1).
//   0001h show cursor (hide counter +1, at most 0; drawn at 0).
//   0002h hide cursor (hide counter -1).
//   0003h position: BX buttons held (bit 0 left, bit 1 right), CX x, DX y.
//   0006h release data of button BX: AX buttons held, BX releases since the
//         last call (then cleared), CX/DX position of the latest release.
// x runs 0..639 across the 320-pixel screen, y 0..199.
void pc_int33(pc_regs* regs);

// I/O ports. 3C8h DAC write index, 3C9h DAC data (red, green, blue, then the
// next index), 3DAh input status 1 (bit 3 vertical retrace).
uint8_t pc_inb(uint16_t port);
void pc_outb(uint16_t port, uint8_t value);

// Real-mode memory at segment:offset (linear address segment*16+offset in
// the first MiB). Video memory is at A000:0000 and B800:0000. The pointer
// stays valid for the whole run; bytes past the first MiB are not there.
uint8_t* pc_memory(uint16_t segment, uint16_t offset);

// DOS standard output (handle 1), unbuffered. In a text mode it reaches the
// terminal; in a graphics mode each character is drawn into the 8x8 cell at
// the BIOS cursor of page 0 and the cursor moves one cell right.
void pc_stdout(const char* text, size_t length);
