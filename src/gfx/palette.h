// The VGA palette: programming DAC colours from RGB triples.
//
// A triple is red, green, blue, one byte each, 0..63 as the DAC takes them;
// they are written unchanged. Colours 0..15 are the adapter's defaults and
// the game programs only 16..255.
#pragma once

#include <cstdint>

// Waits for one vertical retrace, then programs count
// colours from first with the triples (3 x count bytes), stopping after
// colour 255. Count 0 still waits for the retrace.
void set_palette(const uint8_t* triples, int16_t count, int16_t first);

// From the picture data file: reads count triples at offset
// (0 or less: the start) and programs colours from first. Only the colours
// whose three bytes were read are programmed; the rest keep their values. A
// file that cannot be opened (or no memory) changes nothing and waits for no
// retrace.
void load_palette_file(const char* path, int32_t offset, int16_t count, int16_t first);

// Programs DAC colour index (low 8 bits) with red, green and blue (low 8 bits
// each, 0..63 meaningful).
void set_dac_color(int16_t index, int16_t red, int16_t green, int16_t blue);
