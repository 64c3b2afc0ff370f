// The BIOS keyboard buffer: what the keyboard interrupt handler stores and
// DOS reads back.
//
// Each key is a character and a scan code; extended keys (function and
// cursor keys) have character 0. The buffer is a ring of 16 slots in which
// head == tail means empty, so one slot always stays unused and a 16th key
// is lost (a real BIOS beeps then).
#include "platform/machine/machine_internal.h"

void machine_keyboard_reset() {
    g_machine.keyboard.head = 0;
    g_machine.keyboard.tail = 0;
}

bool machine_keyboard_waiting() {
    return g_machine.keyboard.head != g_machine.keyboard.tail;
}

machine_key machine_keyboard_take() {
    machine_key key = g_machine.keyboard.keys[g_machine.keyboard.head];
    g_machine.keyboard.head = (g_machine.keyboard.head + 1) % MACHINE_KEY_SLOTS;
    return key;
}

void machine_keyboard_flush() {
    g_machine.keyboard.head = g_machine.keyboard.tail;
}

bool machine_key_push(uint8_t character, uint8_t scan_code) {
    machine_require_powered();
    size_t next = (g_machine.keyboard.tail + 1) % MACHINE_KEY_SLOTS;
    if (next == g_machine.keyboard.head) {
        return false;
    }
    g_machine.keyboard.keys[g_machine.keyboard.tail] = machine_key{character, scan_code};
    g_machine.keyboard.tail = next;
    return true;
}

size_t machine_key_count() {
    machine_require_powered();
    return (g_machine.keyboard.tail + MACHINE_KEY_SLOTS - g_machine.keyboard.head) %
           MACHINE_KEY_SLOTS;
}
