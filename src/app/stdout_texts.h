// What the program writes on DOS standard output outside the graphics
// screen: the usage text, the error lines and the exit banner, and the two
// ways of writing them.
#pragma once

// Bad command line, written as a line (status 0). Ends with its own
// newline, so the output ends with an empty line.
extern const char TEXT_USAGE[];
// Normal end after ESC, written as a line (status 0). Ends with its own
// newline as well.
extern const char TEXT_EXIT_BANNER[];
// The puzzle library cannot be loaded: a format for
// text_write_formatted with the library path for %s (status 1).
extern const char TEXT_ERROR_LEVEL_DATA[];
// Written as lines (status 0): no mouse driver; the video mode
// cannot be opened.
extern const char TEXT_ERROR_NO_MOUSE[];
extern const char TEXT_ERROR_VIDEO_MODE[];

// Writes text and one newline after it.
void text_write_line(const char* text);

// Writes format with value in place of its one %s, nothing added.
void text_write_formatted(const char* format, const char* value);
