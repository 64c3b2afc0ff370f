// The lettering font of the artwork: capitals drawn pixel by pixel.
//
// Each glyph is 18 pixels high and of its own width, with 4-pixel strokes,
// drawn as rows of '#' (ink) and '.' (none). Only the letters that the
// artwork writes are drawn: D E G I L N O R W, '!' and the space.
#pragma once

#include <string_view>
#include <vector>

constexpr int FONT_HEIGHT = 18;

// One glyph: its width and FONT_HEIGHT rows of that many characters.
struct font_glyph {
    int width;
    const char* const* rows;
};

// The glyph of a character, or null when the font lacks it.
const font_glyph* font_find(char c);

// A mask of the text on one line, letters `spacing` pixels apart: *width
// gets its width, the result holds width x FONT_HEIGHT bytes (1 ink, 0 none).
// Characters the font lacks are skipped.
std::vector<unsigned char> font_text_mask(std::string_view text, int spacing, int* width);
