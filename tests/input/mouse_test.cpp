// The mouse driver calls: reset, cursor show and hide, position, and the
// release rules of mouse_release.
#include "input/mouse.h"

#include <gtest/gtest.h>

#include "platform/machine/machine.h"
#include "support/machine_power.h"

namespace {

// has_mouse = false powers on a machine without a mouse driver, and mouse_reset then returns 0.
void power_on(bool has_mouse = true) {
    machine_config config = machine_still_clock_config();
    config.has_mouse = has_mouse;
    machine_test_power_on(config);
}

// Moves first, so both the press and the release happen at (x, y).
void click(int button, int x, int y) {
    machine_mouse_move(x, y);
    machine_mouse_button(button, true);
    machine_mouse_button(button, false);
}

// Matches no clicked coordinate, so seeing it afterwards proves that mouse_release wrote nothing.
constexpr int16_t UNSET = -77;

struct release {
    int16_t button;
    int16_t x = UNSET;
    int16_t y = UNSET;
};

// Passes both coordinate pointers, so any write by mouse_release shows up in place of UNSET.
release next_release() {
    release r{};
    r.button = mouse_release(&r.x, &r.y);
    return r;
}

class Mouse : public ::testing::Test {
  protected:
    void SetUp() override {
        power_on();
        ASSERT_NE(mouse_reset(), 0);
    }
};

TEST(MouseReset, AnswersTheButtonsOrZeroWithoutADriver) {
    power_on(true);
    // With a driver present, reset returns 2 and leaves the cursor hidden.
    EXPECT_EQ(mouse_reset(), 2);
    EXPECT_FALSE(machine_mouse_cursor_shown());
    power_on(false);
    EXPECT_EQ(mouse_reset(), 0);
}

// Show and hide act as a counter: after two hides it takes two shows before the cursor appears.
TEST_F(Mouse, ShowAndHideNest) {
    EXPECT_FALSE(machine_mouse_cursor_shown());
    mouse_show();
    EXPECT_TRUE(machine_mouse_cursor_shown());
    mouse_hide();
    mouse_hide();
    EXPECT_FALSE(machine_mouse_cursor_shown());
    mouse_show();
    EXPECT_FALSE(machine_mouse_cursor_shown());
    mouse_show();
    EXPECT_TRUE(machine_mouse_cursor_shown());
}

TEST_F(Mouse, NothingToReportStoresNothing) {
    release r = next_release();
    EXPECT_EQ(r.button, 0);
    EXPECT_EQ(r.x, UNSET);
    EXPECT_EQ(r.y, UNSET);
    // A press without a release is no release either.
    machine_mouse_button(0, true);
    EXPECT_EQ(next_release().button, 0);
}

// Left is reported first even though right was clicked earlier. Each report carries the position
// of that button's own release, and once both are taken, nothing remains.
TEST_F(Mouse, LeftIsReportedBeforeRight) {
    click(1, 500, 20);
    click(0, 100, 50);
    release first = next_release();
    EXPECT_EQ(first.button, BUTTON_LEFT);
    EXPECT_EQ(first.x, 100);
    EXPECT_EQ(first.y, 50);
    release second = next_release();
    EXPECT_EQ(second.button, BUTTON_RIGHT);
    EXPECT_EQ(second.x, 500);
    EXPECT_EQ(second.y, 20);
    EXPECT_EQ(next_release().button, 0);
}

// A left release while right is held is dropped for good. The right report gives where right was
// released (60, 70), not where it was pressed (40, 40).
TEST_F(Mouse, ReleaseWhileTheOtherButtonIsHeldIsDropped) {
    machine_mouse_move(40, 40);
    machine_mouse_button(1, true);
    machine_mouse_button(0, true);
    machine_mouse_button(0, false);
    EXPECT_EQ(next_release().button, 0) << "left released while right is held";
    machine_mouse_move(60, 70);
    machine_mouse_button(1, false);
    release r = next_release();
    EXPECT_EQ(r.button, BUTTON_RIGHT);
    EXPECT_EQ(r.x, 60);
    EXPECT_EQ(r.y, 70);
    EXPECT_EQ(next_release().button, 0) << "the dropped left release came back";
}

// A pending release is discarded when the same button is pressed again before polling. The later
// release is reported alone, with its new position.
TEST_F(Mouse, ReleaseWhileTheSameButtonIsPressedAgainIsDropped) {
    click(0, 10, 10);
    machine_mouse_button(0, true);
    EXPECT_EQ(next_release().button, 0);
    machine_mouse_move(20, 30);
    machine_mouse_button(0, false);
    release r = next_release();
    EXPECT_EQ(r.button, BUTTON_LEFT);
    EXPECT_EQ(r.x, 20);
    EXPECT_EQ(r.y, 30);
    EXPECT_EQ(next_release().button, 0);
}

// Three clicks of one button give a single report at the last position, (639, 199). The result is
// button + 1, so button 0 reports 1 (BUTTON_LEFT) and button 1 reports 2 (BUTTON_RIGHT).
TEST_F(Mouse, ThreeClicksReportOnceWithTheLastPosition) {
    const int button_numbers[] = {0, 1};
    for (int button : button_numbers) {
        SCOPED_TRACE(button);
        click(button, 10, 11);
        click(button, 20, 21);
        click(button, 639, 199);
        release r = next_release();
        EXPECT_EQ(r.button, button + 1);
        EXPECT_EQ(r.x, 639);
        EXPECT_EQ(r.y, 199);
        EXPECT_EQ(next_release().button, 0);
    }
}

// Either coordinate pointer may be null; the non-null one is still filled.
TEST_F(Mouse, CoordinatesAreOptional) {
    click(0, 300, 100);
    EXPECT_EQ(mouse_release(nullptr, nullptr), BUTTON_LEFT);
    click(1, 301, 101);
    int16_t x = UNSET;
    EXPECT_EQ(mouse_release(&x, nullptr), BUTTON_RIGHT);
    EXPECT_EQ(x, 301);
    click(0, 302, 102);
    int16_t y = UNSET;
    EXPECT_EQ(mouse_release(nullptr, &y), BUTTON_LEFT);
    EXPECT_EQ(y, 102);
}

} // namespace
