// The web front end's pure parts: which browser keys reach the game and as
// what, where a pointer on the scaled canvas lands for the mouse driver,
// and when the canvas gets a new picture.
#include "platform/machine/machine.h"
#include "platform/pc.h"
#include "web_keys.h"
#include "web_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Each row holds what one browser key event carries, along with the answer web_key_from_dom must
// give for it.
struct key_case {
    const char* what;
    uint32_t code; // as emscripten_compute_dom_pk_code answers
    const char* key;
    bool shift;
    // This is true in the Ctrl+R and Ctrl+F5 rows, and every such press is left to the browser.
    bool browser_modifier;
    // When this is false, character and scan_code are not checked and stay 0.
    bool taken;
    uint8_t character;
    uint8_t scan_code;
};

// The expected scan code is the DOM code's low byte, so 0xE048 for ArrowUp gives 0x48. The
// character comes from the key string when that string is one ASCII character, becomes 13, 27 or 8
// for Enter, Escape and Backspace, and is 0 for function and arrow keys. Keypad 7 shows that Num
// Lock reaches the function only through the key string: the same code 0x47 answers '7' or 0.
TEST(WebKeys, TheGameTakesItsKeysAndLeavesTheBrowserItsOwn) {
    const key_case cases[] = {
        {"digit 1", 0x02, "1", false, false, true, '1', 0x02},
        {"letter c", 0x2E, "c", false, false, true, 'c', 0x2E},
        {"shifted C", 0x2E, "C", true, false, true, 'C', 0x2E},
        {"letter on another layout (Q on AZERTY's A key)", 0x1E, "q", false, false, true, 'q',
         0x1E},
        {"space", 0x39, " ", false, false, true, ' ', 0x39},
        {"F1", 0x3B, "F1", false, false, true, 0, 0x3B},
        {"F5", 0x3F, "F5", false, false, true, 0, 0x3F},
        {"F7", 0x41, "F7", false, false, true, 0, 0x41},
        {"escape", 0x01, "Escape", false, false, true, 27, 0x01},
        {"enter", 0x1C, "Enter", false, false, true, 13, 0x1C},
        {"keypad enter", 0xE01C, "Enter", false, false, true, 13, 0x1C},
        {"backspace", 0x0E, "Backspace", false, false, true, 8, 0x0E},
        {"arrow up", 0xE048, "ArrowUp", false, false, true, 0, 0x48},
        {"delete", 0xE053, "Delete", false, false, true, 0, 0x53},
        {"keypad 7 without Num Lock", 0x47, "Home", false, false, true, 0, 0x47},
        {"keypad 7 with Num Lock", 0x47, "7", false, false, true, '7', 0x47},
        {"keypad slash", 0xE035, "/", false, false, true, '/', 0x35},
        {"F11 (full screen)", 0x57, "F11", false, false, false, 0, 0},
        {"F12 (developer tools)", 0x58, "F12", false, false, false, 0, 0},
        {"F3 (find)", 0x3D, "F3", false, false, false, 0, 0},
        {"shifted F5", 0x3F, "F5", true, false, false, 0, 0},
        {"Ctrl+R (reload)", 0x13, "r", false, true, false, 0, 0},
        {"Ctrl+F5", 0x3F, "F5", false, true, false, 0, 0},
        {"tab (focus)", 0x0F, "Tab", false, false, false, 0, 0},
        {"shift alone", 0x2A, "Shift", true, false, false, 0, 0},
        {"a character beyond ASCII", 0x1A, "\xC3\xBC", false, false, false, 0, 0},
        {"a key the DOM names but the PC lacks", 0, "Unidentified", false, false, false, 0, 0},
    };
    for (const key_case& c : cases) {
        // The key is seeded with 0xAA so that a call which never writes it cannot pass a row that
        // expects character 0.
        web_pc_key key{0xAA, 0xAA};
        bool taken = web_key_from_dom(c.code, c.key, c.shift, c.browser_modifier, &key);
        EXPECT_EQ(taken, c.taken) << c.what;
        // Fields are compared only when both sides say the key is taken; a disagreement has
        // already failed above.
        if (taken && c.taken) {
            EXPECT_EQ(key.character, c.character) << c.what;
            EXPECT_EQ(key.scan_code, c.scan_code) << c.what;
        }
    }
}

// Canvas coordinates scale to the 320x200 screen, and x is then reported doubled as 2X+1. Trace
// for (160, 100) on 960x720: 160/3 is 53.3, so pixel 53 and x 107; 100/3.6 is 27.8, so y 27.
// Points off the canvas clamp to 0..639 and 0..199, and a canvas of zero size gives (0, 0).
TEST(WebView, PointerLandsOnThePixelUnderIt) {
    struct point_case {
        double x, y, width, height;
        int driver_x, driver_y;
    };
    const point_case cases[] = {
        {0, 0, 320, 200, 1, 0},                               // unscaled: the first pixel's centre
        {319, 199, 320, 200, 639, 199},                       // the last pixel
        {160, 100, 960, 720, 107, 27},                        // three times wider, 3.6 times taller
        {3 * 44 + 1, 3.6 * 79 + 1, 960, 720, 2 * 44 + 1, 79}, // a digit button
        {-5, -5, 960, 720, 0, 0},                             // beside the canvas: its nearest edge
        {2000, 900, 960, 720, 639, 199},
        {10, 10, 0, 0, 0, 0}, // no canvas yet
    };
    for (const point_case& c : cases) {
        // The outputs are seeded with -1 so that even the no-canvas row, which expects 0, shows
        // the call wrote them.
        int x = -1;
        int y = -1;
        web_point_to_driver(c.x, c.y, c.width, c.height, &x, &y);
        EXPECT_EQ(x, c.driver_x) << c.x << "," << c.y;
        EXPECT_EQ(y, c.driver_y) << c.x << "," << c.y;
    }
}

// The cases place the grid's inside at screen x 91..281 and y 18..181, with its frame lines and
// anything beyond them counting as outside. A long press is button 1 everywhere, while note mode
// makes a tap button 1 only inside the grid.
TEST(WebView, TouchIsARightClickWhenLongOrOnTheGridInNoteMode) {
    struct touch_case {
        const char* what;
        int x, y; // screen pixels
        bool long_press, note_mode;
        int button;
    };
    const touch_case cases[] = {
        {"tap on a cell", 101, 27, false, false, 0},
        {"tap on a cell, note mode", 101, 27, false, true, 1},
        {"long press on a cell", 101, 27, true, false, 1},
        {"tap on a digit button, note mode", 44, 79, false, true, 0},
        {"long press on a digit button", 44, 79, true, false, 1},
        {"the grid's left frame line, note mode", 90, 100, false, true, 0},
        {"the grid's first column inside the frame", 91, 100, false, true, 1},
        {"the grid's last column", 281, 100, false, true, 1},
        {"right of the grid", 282, 100, false, true, 0},
        {"the grid's top frame line", 150, 17, false, true, 0},
        {"the grid's first row inside the frame", 150, 18, false, true, 1},
        {"the grid's last row", 150, 181, false, true, 1},
        {"below the grid", 150, 182, false, true, 0},
    };
    for (const touch_case& c : cases) {
        // The function takes driver x, so each screen pixel is checked at both of its driver
        // values, 2x and 2x+1.
        EXPECT_EQ(web_touch_button(2 * c.x, c.y, c.long_press, c.note_mode), c.button) << c.what;
        EXPECT_EQ(web_touch_button(2 * c.x + 1, c.y, c.long_press, c.note_mode), c.button)
            << c.what << " (odd driver x)";
    }
}

TEST(WebView, NewPictureOnlyWhenTheDisplayChanged) {
    // pc_int10, pc_memory and pc_outb below take no machine handle and act on the machine powered
    // on here.
    machine_config config = machine_default_config();
    machine_host host{};
    machine_power_on(&config, &host);
    auto view = std::make_unique<web_view>();
    // The view is zeroed so that the first update has no earlier picture to compare against.
    std::memset(view.get(), 0, sizeof *view);
    EXPECT_FALSE(web_view_update(view.get())) << "text mode shows no picture";

    // AH 0 with AL 0x13 asks the BIOS for the 320x200 256-colour mode, and switching to it alone
    // makes the first picture.
    pc_regs regs{0x0013, 0, 0, 0};
    pc_int10(&regs);
    ASSERT_TRUE(web_view_update(view.get()));
    // Colour 0 of the default palette is black, opaque.
    EXPECT_EQ(view->pixels[0], 0xFF000000u);
    EXPECT_FALSE(web_view_update(view.get())) << "nothing changed";

    *pc_memory(0xA000, 321) = 4; // pixel (1, 1) in the default red
    ASSERT_TRUE(web_view_update(view.get()));
    uint32_t red = view->pixels[321];
    // The top byte is alpha, so this pixel is opaque.
    EXPECT_EQ(red & 0xFF000000u, 0xFF000000u);
    EXPECT_GT(red & 0xFFu, 0x80u);             // red first in memory
    EXPECT_EQ(red & 0x00FFFF00u, 0x00000000u); // no green, no blue

    // A palette change alone is a new picture too.
    pc_outb(0x3C8, 4);
    // After index 4 is written to 0x3C8, the three 0x3C9 writes are red, green and blue in 0..63.
    // Full green 63 becomes 0xFF in the second byte, which gives 0xFF00FF00.
    pc_outb(0x3C9, 0);
    pc_outb(0x3C9, 63);
    pc_outb(0x3C9, 0);
    ASSERT_TRUE(web_view_update(view.get()));
    EXPECT_EQ(view->pixels[321], 0xFF00FF00u);
}

} // namespace
