// The emulated PC's core: the one machine record, its real-mode memory and
// power-on.
//
// Power-on sets every device to the state a PC is in when DOS has just
// loaded a program: text mode 3, the BIOS default DAC, an empty keyboard
// buffer, a mouse driver loaded but not yet reset, the clock running, and
// the program's PSP and environment block in memory.
#include "platform/machine/machine_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

machine_state g_machine;

machine_config machine_default_config() {
    machine_config config{};
    config.has_vga = true;
    config.has_mouse = true;
    config.program_path = nullptr;
    config.clock = MACHINE_CLOCK_REAL;
    config.start_hundredths = 0;
    config.step_hundredths = 0;
    return config;
}

void machine_power_on(const machine_config* config, const machine_host* host) {
    g_machine.config = config ? *config : machine_default_config();
    g_machine.host = host ? *host : machine_host{};
    // Static storage starts out zeroed: only memory a run has used needs
    // clearing, so a first power-on leaves the untouched megabyte out of the
    // process's resident memory.
    if (g_machine.powered) {
        std::memset(g_machine.memory, 0, sizeof g_machine.memory);
    }
    g_machine.powered = true;
    g_machine.activity = machine_activity{};
    machine_clock_reset();
    machine_keyboard_reset();
    machine_video_reset();
    machine_mouse_power_on();
    // Copies the program path into memory, so the caller's string need not
    // outlive this call.
    machine_dos_power_on();
    g_machine.config.program_path = nullptr;
}

void machine_require_powered() {
    if (!g_machine.powered) {
        std::fputs("machine: a PC service was called before machine_power_on\n", stderr);
        std::abort();
    }
}

uint8_t* pc_memory(uint16_t segment, uint16_t offset) {
    machine_require_powered();
    // segment*16+offset reaches up to 10FFEFh; with the A20 gate closed, as
    // DOS programs start, the address wraps around at 1 MiB like on an 8086.
    size_t linear = (static_cast<size_t>(segment) << 4) + offset;
    return &g_machine.memory[linear & (MACHINE_MEMORY_SIZE - 1)];
}

bool machine_idle() {
    machine_require_powered();
    machine_clock_step();
    machine_activity since = g_machine.activity;
    g_machine.activity = machine_activity{};
    if (g_machine.host.idle) {
        g_machine.host.idle(g_machine.host.context, since);
        return true;
    }
    return false;
}
