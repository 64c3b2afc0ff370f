// The mouse driver's cursor as the emulated PC draws it over a graphics
// mode. The Bochs test DOS draws the same one, so that its screens are the
// runner's.
#pragma once

constexpr int MACHINE_CURSOR_WIDTH = 8;
constexpr int MACHINE_CURSOR_HEIGHT = 12;

// The arrow, hot spot at its tip (top left). X: outline, o: fill,
// .: the screen shows through.
inline constexpr const char* MACHINE_CURSOR_ARROW[MACHINE_CURSOR_HEIGHT] = {
    "X.......", //
    "XX......", //
    "XoX.....", //
    "XooX....", //
    "XoooX...", //
    "XooooX..", //
    "XoooooX.", //
    "XooooooX", //
    "XooXoXXX", //
    "XoX.XoX.", //
    "XX..XoX.", //
    ".....X..", //
};
