// DOS as the program sees it: INT 21h console input, time of day and PSP,
// the multiplex interrupt's idle call (INT 2Fh), and standard output.
//
// The program's memory is laid out as DOS leaves it after loading: the
// environment block (NAME=value strings, an empty string, a word count and
// the full path of the program) and, after it, the program segment prefix
// whose word at 2Ch points to the environment.
#include "platform/machine/machine_internal.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// What a fresh DOS shell hands to its programs.
const char* const ENVIRONMENT_STRINGS[] = {
    "COMSPEC=C:\\COMMAND.COM",
    "PATH=C:\\",
    "PROMPT=$P$G",
};

constexpr size_t ENV_BLOCK_SIZE =
    (static_cast<size_t>(MACHINE_PSP_SEGMENT) - MACHINE_ENV_SEGMENT) * 16;

void put_word(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value & 0xFF); // little-endian, as the 8086 stores words
    at[1] = static_cast<uint8_t>(value >> 8);
}

void build_environment() {
    uint8_t* env = pc_memory(MACHINE_ENV_SEGMENT, 0);
    size_t at = 0;
    for (const char* entry : ENVIRONMENT_STRINGS) {
        size_t length = std::strlen(entry) + 1;
        std::memcpy(env + at, entry, length);
        at += length;
    }
    env[at++] = 0; // the empty string that ends the list
    const char* path = g_machine.config.program_path;
    size_t path_length = path ? std::strlen(path) : 0;
    static_assert(MACHINE_MAX_PROGRAM_PATH + 256 < ENV_BLOCK_SIZE);
    // A path longer than the block can hold is left out altogether: a cut
    // path would name some other file.
    if (path && path_length <= MACHINE_MAX_PROGRAM_PATH) {
        // DOS 3+ counts the strings that follow: one, the program path.
        put_word(env + at, 1);
        at += 2;
        std::memcpy(env + at, path, path_length + 1);
    } else {
        put_word(env + at, 0);
    }
}

void build_psp() {
    uint8_t* psp = pc_memory(MACHINE_PSP_SEGMENT, 0);
    psp[0] = 0xCD; // INT 20h: returning to offset 0 ends the program
    psp[1] = 0x20;
    put_word(psp + 0x02, 0xA000); // first segment past the program's memory
    put_word(psp + 0x2C, MACHINE_ENV_SEGMENT);
    psp[0x80] = 0;    // empty command tail...
    psp[0x81] = 0x0D; // ...ended by a carriage return
}

// AH=08h. DOS hands an extended key (character 0) over in two calls: the 0
// now, the scan code on the next call.
uint8_t console_input() {
    if (g_machine.dos.scan_pending) {
        g_machine.dos.scan_pending = false;
        return g_machine.dos.scan_code;
    }
    while (!machine_keyboard_waiting()) {
        if (!machine_idle()) {
            // No front end can ever deliver a key; wait without burning a core.
            machine_sleep_until(machine_monotonic_ns() + 10000000);
        }
    }
    machine_key key = machine_keyboard_take();
    if (key.character == 0) {
        g_machine.dos.scan_pending = true;
        g_machine.dos.scan_code = key.scan_code;
    }
    return key.character;
}

bool input_waiting() {
    return g_machine.dos.scan_pending || machine_keyboard_waiting();
}

void host_write(const char* text, size_t length) {
    if (g_machine.host.write_stdout) {
        g_machine.host.write_stdout(g_machine.host.context, text, length);
        return;
    }
    while (length > 0) {
        ssize_t written = write(1, text, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return; // nowhere to report it, as DOS would not either
        }
        text += written;
        length -= static_cast<size_t>(written);
    }
}

} // namespace

void machine_dos_power_on() {
    g_machine.dos.scan_pending = false;
    g_machine.dos.scan_code = 0;
    build_environment();
    build_psp();
}

void pc_int21(pc_regs* regs) {
    machine_require_powered();
    switch (pc_high(regs->ax)) {
    case 0x07: // raw input: the same as 08h here, Ctrl-C is not looked at
    case 0x08:
        g_machine.activity.input_polled = true;
        regs->ax = pc_word(pc_high(regs->ax), console_input());
        break;
    case 0x0B:
        g_machine.activity.input_polled = true;
        regs->ax = pc_word(0x0B, input_waiting() ? 0xFF : 0x00);
        break;
    case 0x0C: {
        g_machine.activity.input_polled = true;
        // Flush drops DOS's pending scan code as well as the BIOS buffer.
        machine_keyboard_flush();
        g_machine.dos.scan_pending = false;
        uint8_t function = pc_low(regs->ax);
        if (function == 0x07 || function == 0x08) {
            regs->ax = pc_word(0x0C, console_input());
        }
        // 00h (and every function 0Ch does not chain to): flush only.
        break;
    }
    case 0x2C: {
        g_machine.activity.clock_read = true;
        uint32_t now = machine_clock_read();
        uint32_t seconds = now / 100;
        regs->cx =
            pc_word(static_cast<uint8_t>(seconds / 3600), static_cast<uint8_t>(seconds / 60 % 60));
        regs->dx = pc_word(static_cast<uint8_t>(seconds % 60), static_cast<uint8_t>(now % 100));
        break;
    }
    case 0x62:
        regs->bx = MACHINE_PSP_SEGMENT;
        break;
    default:
        break; // not used by the program; registers are left as they were
    }
}

void pc_int2f(pc_regs* regs) {
    machine_require_powered();
    if (regs->ax == 0x1680) {
        // Without a multitasker the call is not taken and AL stays 80h.
        if (machine_idle()) {
            regs->ax = 0x1600;
        }
    }
}

void pc_stdout(const char* text, size_t length) {
    machine_require_powered();
    if (!machine_video_graphics()) {
        host_write(text, length);
        return;
    }
    for (size_t i = 0; i < length; ++i) {
        machine_video_tty_put(static_cast<uint8_t>(text[i]));
    }
}
