// Powering the emulated PC on for a test, with a host whose hooks a test
// can script.
//
// The idle hook fails the test when a waiting service would block with
// nothing to deliver (unless the test queued keys for it), and then types a
// key so that the wait ends instead of hanging the test.
#pragma once

#include "platform/machine/machine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <utility>

struct machine_test_host {
    int idle_calls = 0;
    // Keys the idle hook types, one per call, before it complains.
    std::deque<std::pair<uint8_t, uint8_t>> keys_on_idle;
    // Whether an idle call with nothing queued is a failure (a wait that
    // would block forever).
    bool idle_must_not_block = true;
    std::string stdout_text;
    // Modes the display_mode hook was asked about, and its answer.
    std::string modes_asked;
    bool accept_modes = true;

    machine_host hooks() {
        machine_host host{};
        host.context = this;
        host.idle = [](void* context, machine_activity /*since*/) {
            auto* self = static_cast<machine_test_host*>(context);
            ++self->idle_calls;
            if (!self->keys_on_idle.empty()) {
                auto key = self->keys_on_idle.front();
                self->keys_on_idle.pop_front();
                machine_key_push(key.first, key.second);
            } else if (self->idle_must_not_block && machine_key_count() == 0) {
                ADD_FAILURE() << "an input wait would block with nothing to deliver";
                machine_key_push('!', 0x02); // end the wait rather than hang
            }
        };
        host.write_stdout = [](void* context, const char* text, size_t length) {
            static_cast<machine_test_host*>(context)->stdout_text.append(text, length);
        };
        host.display_mode = [](void* context, uint8_t mode) {
            auto* self = static_cast<machine_test_host*>(context);
            self->modes_asked.push_back(static_cast<char>(mode));
            return self->accept_modes;
        };
        return host;
    }
};

// A configuration for repeatable tests: VGA, mouse, a virtual clock that
// starts at a time of day (1/100 s) and moves on by a step at every read and
// every yield.
inline machine_config machine_test_config(uint32_t start_hundredths = 0,
                                          uint32_t step_hundredths = 1) {
    machine_config config = machine_default_config();
    config.clock = MACHINE_CLOCK_VIRTUAL;
    config.start_hundredths = start_hundredths;
    config.step_hundredths = step_hundredths;
    return config;
}

// The same with a virtual clock that stands still at a time of day, for
// tests that must not depend on how often the code reads it.
inline machine_config machine_still_clock_config(uint32_t hundredths = 0) {
    return machine_test_config(hundredths, 0);
}

// Powers the machine on with the test host and the configuration.
inline void machine_test_power_on(machine_test_host* host, const machine_config& config) {
    machine_host hooks = host->hooks();
    machine_power_on(&config, &hooks);
}

// Powers the machine on with the configuration and hooks a test scripts
// itself (null: no hooks).
inline void machine_test_power_on(const machine_config& config,
                                  const machine_host* hooks = nullptr) {
    machine_power_on(&config, hooks);
}
