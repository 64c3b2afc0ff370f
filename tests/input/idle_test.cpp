// The idle yield and the wait for a key or a click.
#include "input/idle.h"

#include <gtest/gtest.h>

#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/machine/machine.h"
#include "support/machine_power.h"

namespace {

// Drives the host idle hook. The count starts at 0 and is raised before it is compared, so the
// default act_after of -1 is never met and no input arrives unless a test sets it.
struct script {
    int idle_calls = 0;
    int act_after = -1; // idle call on which the input arrives
    bool click = false; // a left click instead of a key
};

// Runs once for each idle yield. It counts the call, and only on call number act_after does it
// inject input: a left press and release at (10, 20), or the key 'x'.
void on_idle(void* context, machine_activity /*since*/) {
    auto* s = static_cast<script*>(context);
    // Pre-increment makes the first call number 1. With act_after = 4, the input lands inside the
    // fourth call.
    if (++s->idle_calls != s->act_after) {
        return;
    }
    if (s->click) {
        machine_mouse_move(10, 20);
        machine_mouse_button(0, true);
        machine_mouse_button(0, false);
    } else {
        machine_key_push('x', 0x2D);
    }
}

class Idle : public ::testing::Test {
  protected:
    // Routes every idle yield in a test to on_idle, with the fixture's script as context.
    // mouse_reset must report a driver before the click cases can work.
    void SetUp() override {
        machine_host host{};
        host.context = &s;
        host.idle = on_idle;
        machine_test_power_on(machine_still_clock_config(), &host);
        ASSERT_NE(mouse_reset(), 0);
    }
    script s;
};

TEST_F(Idle, YieldHandsTimeToTheHost) {
    idle_yield();
    idle_yield();
    EXPECT_EQ(s.idle_calls, 2);
}

TEST_F(Idle, WaitEndsOnAKeyAndLeavesAPendingRelease) {
    // Input is queued before the wait, so the wait returns without yielding. Only the key is
    // taken: both its character and its scan code go, while the right release stays pending with
    // its position.
    machine_key_push(0, 0x3B);
    machine_mouse_move(200, 90);
    machine_mouse_button(1, true);
    machine_mouse_button(1, false);
    wait_for_input();
    EXPECT_EQ(s.idle_calls, 0);
    EXPECT_EQ(machine_key_count(), 0u);
    EXPECT_EQ(key_poll(), KEY_NONE) << "the scan code of F1 was left behind";
    int16_t x = 0;
    int16_t y = 0;
    EXPECT_EQ(mouse_release(&x, &y), BUTTON_RIGHT);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 90);
}

TEST_F(Idle, WaitEndsOnARelease) {
    machine_mouse_button(0, true);
    machine_mouse_button(0, false);
    wait_for_input();
    EXPECT_EQ(mouse_release(nullptr, nullptr), 0) << "the release was not consumed";
}

TEST_F(Idle, WaitYieldsUntilInputArrives) {
    const struct {
        const char* name;
        bool click;
    } cases[] = {{"key", false}, {"click", true}};
    // s is reset on each pass because it persists across the key case and the click case. With
    // act_after = 4, the wait yields four times and then consumes whatever arrived.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.idle_calls = 0;
        s.act_after = 4;
        s.click = c.click;
        wait_for_input();
        EXPECT_EQ(s.idle_calls, 4);
        EXPECT_EQ(key_poll(), KEY_NONE);
        EXPECT_EQ(mouse_release(nullptr, nullptr), 0);
    }
}

// The left release comes while the right button is held, so it does not end the wait. Since click
// is false, the second idle call pushes a key, which ends the wait with idle_calls at 2.
TEST_F(Idle, WaitIgnoresAReleaseWhileAButtonIsHeld) {
    machine_mouse_button(1, true);
    machine_mouse_button(0, true);
    machine_mouse_button(0, false);
    s.act_after = 2; // then a key ends the wait
    wait_for_input();
    EXPECT_EQ(s.idle_calls, 2);
}

} // namespace
