// The machine's clock: the DOS time of day, from the host or virtual.
//
// The real clock is the host's local time of day. The virtual clock makes
// runs repeatable: it starts at the configured time, and moves on by a fixed
// step at every time-of-day read and every idle yield, plus what a front end
// adds with machine_clock_advance. It wraps at midnight as DOS's does.
#include "platform/machine/machine_internal.h"

#include <ctime>

namespace {

constexpr uint64_t MS_PER_DAY = 24ull * 60 * 60 * 1000;

uint32_t host_hundredths() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    time_t seconds = now.tv_sec;
    localtime_r(&seconds, &local);
    uint32_t day_seconds =
        static_cast<uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    return day_seconds * 100 + static_cast<uint32_t>(now.tv_nsec / 10000000);
}

bool clock_is_virtual() {
    return g_machine.config.clock == MACHINE_CLOCK_VIRTUAL;
}

void virtual_add_ms(uint64_t ms) {
    g_machine.clock.virtual_ms = (g_machine.clock.virtual_ms + ms) % MS_PER_DAY;
}

} // namespace

void machine_clock_reset() {
    g_machine.clock.virtual_ms =
        (static_cast<uint64_t>(g_machine.config.start_hundredths) * 10) % MS_PER_DAY;
}

uint32_t machine_clock_read() {
    // The first read sees the start time exactly; the step comes after it.
    uint32_t now = machine_clock_now();
    machine_clock_step();
    return now;
}

void machine_clock_step() {
    if (clock_is_virtual()) {
        virtual_add_ms(static_cast<uint64_t>(g_machine.config.step_hundredths) * 10);
    }
}

int64_t machine_monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void machine_sleep_until(int64_t until_ns) {
    if (g_machine.host.sleep) {
        int64_t left = until_ns - machine_monotonic_ns();
        if (left > 0) {
            g_machine.host.sleep(g_machine.host.context, static_cast<uint32_t>(left / 1000));
        }
        return;
    }
    timespec until{};
    until.tv_sec = static_cast<time_t>(until_ns / 1000000000);
    until.tv_nsec = static_cast<long>(until_ns % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
    }
}

void machine_clock_advance(uint32_t milliseconds) {
    machine_require_powered();
    if (clock_is_virtual()) {
        virtual_add_ms(milliseconds);
    }
}

uint32_t machine_clock_now() {
    machine_require_powered();
    if (!clock_is_virtual()) {
        return host_hundredths();
    }
    return static_cast<uint32_t>(g_machine.clock.virtual_ms / 10);
}
