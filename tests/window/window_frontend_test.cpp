// The window front end's pure parts: host keys as the BIOS holds them, the
// 4:3 letterbox with the mouse mapping onto the driver's coordinates, and
// how long the idle hook may sleep.
#include "window_host.h"
#include "window_keys.h"
#include "window_view.h"

#include <gtest/gtest.h>

namespace {

// The kind tells how a press is delivered: PUSH with the given character and scan code, TEXT with
// a scan code and character 0 in every row here, or NONE for nothing.
struct key_case {
    const char* name;
    SDL_Scancode scancode;
    // These are SDL KMOD_ bits; KMOD_NUM carries the Num Lock state.
    uint16_t modifiers;
    window_key_kind kind;
    uint8_t character;
    uint8_t scan_code;
};

// Modified function keys get their own BIOS scan codes: F1 is 0x3B, while Shift, Ctrl and Alt give
// 0x54, 0x5E and 0x68. Ctrl and Alt turn text keys into PUSH: Ctrl+C carries character 3 and Alt+1
// gives 0x78. Keypad 5 without Num Lock delivers nothing.
const key_case KEY_CASES[] = {
    {"ENTER", SDL_SCANCODE_RETURN, 0, WINDOW_KEY_PUSH, 13, 0x1C},
    {"keypad ENTER", SDL_SCANCODE_KP_ENTER, 0, WINDOW_KEY_PUSH, 13, 0x1C},
    {"ESC", SDL_SCANCODE_ESCAPE, 0, WINDOW_KEY_PUSH, 27, 0x01},
    {"BACKSPACE", SDL_SCANCODE_BACKSPACE, 0, WINDOW_KEY_PUSH, 8, 0x0E},
    {"TAB", SDL_SCANCODE_TAB, 0, WINDOW_KEY_PUSH, 9, 0x0F},
    {"Shift+TAB", SDL_SCANCODE_TAB, KMOD_LSHIFT, WINDOW_KEY_PUSH, 0, 0x0F},
    {"F1", SDL_SCANCODE_F1, 0, WINDOW_KEY_PUSH, 0, 0x3B},
    {"F5", SDL_SCANCODE_F5, 0, WINDOW_KEY_PUSH, 0, 0x3F},
    {"F7", SDL_SCANCODE_F7, 0, WINDOW_KEY_PUSH, 0, 0x41},
    {"F10", SDL_SCANCODE_F10, 0, WINDOW_KEY_PUSH, 0, 0x44},
    {"F11", SDL_SCANCODE_F11, 0, WINDOW_KEY_PUSH, 0, 0x85},
    {"F12", SDL_SCANCODE_F12, 0, WINDOW_KEY_PUSH, 0, 0x86},
    {"Shift+F1", SDL_SCANCODE_F1, KMOD_RSHIFT, WINDOW_KEY_PUSH, 0, 0x54},
    {"Ctrl+F1", SDL_SCANCODE_F1, KMOD_LCTRL, WINDOW_KEY_PUSH, 0, 0x5E},
    {"Alt+F1", SDL_SCANCODE_F1, KMOD_LALT, WINDOW_KEY_PUSH, 0, 0x68},
    {"Shift+F12", SDL_SCANCODE_F12, KMOD_LSHIFT, WINDOW_KEY_PUSH, 0, 0x88},
    {"UP", SDL_SCANCODE_UP, 0, WINDOW_KEY_PUSH, 0, 0x48},
    {"DOWN", SDL_SCANCODE_DOWN, 0, WINDOW_KEY_PUSH, 0, 0x50},
    {"LEFT", SDL_SCANCODE_LEFT, 0, WINDOW_KEY_PUSH, 0, 0x4B},
    {"RIGHT", SDL_SCANCODE_RIGHT, 0, WINDOW_KEY_PUSH, 0, 0x4D},
    {"HOME", SDL_SCANCODE_HOME, 0, WINDOW_KEY_PUSH, 0, 0x47},
    {"END", SDL_SCANCODE_END, 0, WINDOW_KEY_PUSH, 0, 0x4F},
    {"PGUP", SDL_SCANCODE_PAGEUP, 0, WINDOW_KEY_PUSH, 0, 0x49},
    {"PGDN", SDL_SCANCODE_PAGEDOWN, 0, WINDOW_KEY_PUSH, 0, 0x51},
    {"INS", SDL_SCANCODE_INSERT, 0, WINDOW_KEY_PUSH, 0, 0x52},
    {"DEL", SDL_SCANCODE_DELETE, 0, WINDOW_KEY_PUSH, 0, 0x53},
    {"keypad 8 without Num Lock", SDL_SCANCODE_KP_8, 0, WINDOW_KEY_PUSH, 0, 0x48},
    {"keypad . without Num Lock", SDL_SCANCODE_KP_PERIOD, 0, WINDOW_KEY_PUSH, 0, 0x53},
    {"keypad 5 without Num Lock", SDL_SCANCODE_KP_5, 0, WINDOW_KEY_NONE, 0, 0},
    {"keypad 8 with Num Lock", SDL_SCANCODE_KP_8, KMOD_NUM, WINDOW_KEY_TEXT, 0, 0x48},
    {"A", SDL_SCANCODE_A, 0, WINDOW_KEY_TEXT, 0, 0x1E},
    {"Shift+A", SDL_SCANCODE_A, KMOD_LSHIFT, WINDOW_KEY_TEXT, 0, 0x1E},
    {"C", SDL_SCANCODE_C, 0, WINDOW_KEY_TEXT, 0, 0x2E},
    {"N", SDL_SCANCODE_N, 0, WINDOW_KEY_TEXT, 0, 0x31},
    {"Q", SDL_SCANCODE_Q, 0, WINDOW_KEY_TEXT, 0, 0x10},
    {"Z", SDL_SCANCODE_Z, 0, WINDOW_KEY_TEXT, 0, 0x2C},
    {"1", SDL_SCANCODE_1, 0, WINDOW_KEY_TEXT, 0, 0x02},
    {"9", SDL_SCANCODE_9, 0, WINDOW_KEY_TEXT, 0, 0x0A},
    {"0", SDL_SCANCODE_0, 0, WINDOW_KEY_TEXT, 0, 0x0B},
    {"SPACE", SDL_SCANCODE_SPACE, 0, WINDOW_KEY_TEXT, 0, 0x39},
    {"M", SDL_SCANCODE_M, 0, WINDOW_KEY_TEXT, 0, 0x32},
    {"/", SDL_SCANCODE_SLASH, KMOD_LSHIFT, WINDOW_KEY_TEXT, 0, 0x35},
    {"keypad 3 with Num Lock", SDL_SCANCODE_KP_3, KMOD_NUM, WINDOW_KEY_TEXT, 0, 0x51},
    {"Ctrl+C", SDL_SCANCODE_C, KMOD_LCTRL, WINDOW_KEY_PUSH, 3, 0x2E},
    {"Alt+X", SDL_SCANCODE_X, KMOD_LALT, WINDOW_KEY_PUSH, 0, 0x2D},
    {"Alt+1", SDL_SCANCODE_1, KMOD_RALT, WINDOW_KEY_PUSH, 0, 0x78},
    {"Shift alone", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, WINDOW_KEY_NONE, 0, 0},
};

TEST(WindowKeys, PressesBecomeBiosKeys) {
    for (const key_case& c : KEY_CASES) {
        // The key is seeded with 0xEE so that rows expecting character 0 prove the function wrote
        // it.
        window_pc_key key = {0xEE, 0xEE};
        window_key_kind kind = window_key_from_press(c.scancode, c.modifiers, &key);
        EXPECT_EQ(kind, c.kind) << c.name;
        // Fields are compared only when both kinds deliver a key; a mismatch in kind has already
        // failed.
        if (kind != WINDOW_KEY_NONE && c.kind != WINDOW_KEY_NONE) {
            EXPECT_EQ(key.character, c.character) << c.name;
            EXPECT_EQ(key.scan_code, c.scan_code) << c.name;
        }
    }
}

// F11 toggles with or without Shift, and either Enter toggles only with Alt alone, so
// Ctrl+Alt+Enter does not. F11 still maps to the BIOS key 0x85 in KEY_CASES, because the two
// functions answer separately.
TEST(WindowKeys, FullscreenTogglesAreTheWindows) {
    struct {
        const char* name;
        SDL_Scancode scancode;
        uint16_t modifiers;
        bool toggles;
    } cases[] = {
        {"F11", SDL_SCANCODE_F11, 0, true},
        {"Shift+F11", SDL_SCANCODE_F11, KMOD_LSHIFT, true},
        {"Alt+Enter", SDL_SCANCODE_RETURN, KMOD_LALT, true},
        {"AltGr+keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_RALT, true},
        {"Enter", SDL_SCANCODE_RETURN, 0, false},
        {"Ctrl+Alt+Enter", SDL_SCANCODE_RETURN, KMOD_LALT | KMOD_LCTRL, false},
        {"Alt+X", SDL_SCANCODE_X, KMOD_LALT, false},
        {"F12", SDL_SCANCODE_F12, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(window_key_toggles_fullscreen(c.scancode, c.modifiers), c.toggles) << c.name;
    }
}

// The area is the largest centred 4:3 rectangle. For 1920x1080 the width is 1080 * 4 / 3 = 1440
// and x is (1920 - 1440) / 2 = 240. For 800x1000 the height is 600 and y is 200. For 321x240 the
// spare column goes to the right, and even a 1x1 window keeps a 1x1 area.
TEST(WindowLetterbox, KeepsFourToThreeCentred) {
    struct {
        int w, h;
        window_rect area;
    } cases[] = {
        {1280, 960, {0, 0, 1280, 960}},  {1920, 1080, {240, 0, 1440, 1080}},
        {800, 1000, {0, 200, 800, 600}}, {640, 480, {0, 0, 640, 480}},
        {321, 240, {0, 0, 320, 240}},    {1, 1, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        window_rect got = window_letterbox(c.w, c.h);
        EXPECT_EQ(got.x, c.area.x) << c.w << "x" << c.h;
        EXPECT_EQ(got.y, c.area.y) << c.w << "x" << c.h;
        EXPECT_EQ(got.w, c.area.w) << c.w << "x" << c.h;
        EXPECT_EQ(got.h, c.area.h) << c.w << "x" << c.h;
    }
}

// A click at the centre of a screen pixel, at any window size, reaches the
// driver at that pixel: x 2X or 2X+1 (the game halves it), y exactly Y.
TEST(WindowMouse, PixelCentresMapToTheirPixel) {
    // The sizes include non-4:3 windows and 333x777, whose area is not a whole multiple of the
    // screen.
    const int sizes[][2] = {{1280, 960}, {1920, 1080}, {640, 480}, {1000, 1000}, {333, 777}};
    for (const auto& size : sizes) {
        window_rect area = window_letterbox(size[0], size[1]);
        for (int x = 0; x < 320; ++x) {
            // This is the window column under the centre of screen pixel x, truncated to a whole
            // window pixel.
            int wx = area.x + static_cast<int>((x + 0.5) * area.w / 320.0);
            int dx = -1;
            int dy = -1;
            // y is held at the area's middle so that only x is under test; the y loop below does
            // the reverse.
            window_point_to_driver(area, wx, area.y + area.h / 2, &dx, &dy);
            // Halving accepts either driver value, 2X or 2X+1.
            ASSERT_EQ(dx / 2, x) << size[0] << "x" << size[1] << " window x " << wx;
        }
        for (int y = 0; y < 200; ++y) {
            int wy = area.y + static_cast<int>((y + 0.5) * area.h / 200.0);
            int dx = -1;
            int dy = -1;
            window_point_to_driver(area, area.x + area.w / 2, wy, &dx, &dy);
            ASSERT_EQ(dy, y) << size[0] << "x" << size[1] << " window y " << wy;
        }
    }
}

// The area covers x 240..1679, so 10 lies in the left bar and 1680 is the first column of the
// right one. The area's start is inside and its end is not, and points in the bars or past the
// bottom clamp to the driver's 0..639 and 0..199.
TEST(WindowMouse, BarsClampToTheEdges) {
    window_rect area = window_letterbox(1920, 1080); // bars 240 wide left and right
    int dx = -1;
    int dy = -1;
    window_point_to_driver(area, 10, 500, &dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_FALSE(window_point_inside(area, 10, 500));
    window_point_to_driver(area, 1910, 1079, &dx, &dy);
    EXPECT_EQ(dx, 639);
    EXPECT_EQ(dy, 199);
    window_point_to_driver(area, 240, 0, &dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    EXPECT_TRUE(window_point_inside(area, 240, 0));
    EXPECT_FALSE(window_point_inside(area, 1680, 0));
}

// Only a clock read since the last yield makes a timed pause; an input
// wait sleeps until an event, but not past a typed key's text.
TEST(WindowIdle, ClockReadsMakeTimedPauses) {
    // input_polled and clock_read report activity since the last yield, and to_clock_step is the
    // time until the clock's next step. A timeout of -1 waits for an event with no limit. A clock
    // read gives to_clock_step, and expected text caps the timeout at WINDOW_TEXT_WAIT_MS, so a
    // step of WINDOW_TEXT_WAIT_MS + 5 gives WINDOW_TEXT_WAIT_MS.
    struct {
        bool input_polled, clock_read, text_expected;
        int to_clock_step, timeout;
    } cases[] = {
        {true, false, false, 7, -1},
        {false, false, false, 7, -1},
        {false, true, false, 7, 7},
        {true, true, false, 3, 3},
        {true, false, true, 7, WINDOW_TEXT_WAIT_MS},
        {false, true, true, 3, 3},
        {false, true, true, WINDOW_TEXT_WAIT_MS + 5, WINDOW_TEXT_WAIT_MS},
    };
    for (const auto& c : cases) {
        // The aggregate order is input_polled, then clock_read.
        machine_activity since = {c.input_polled, c.clock_read};
        EXPECT_EQ(window_idle_timeout_ms(since, c.text_expected, c.to_clock_step), c.timeout)
            << "polled " << c.input_polled << ", clock " << c.clock_read << ", text "
            << c.text_expected;
    }
}

} // namespace
