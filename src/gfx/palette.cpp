// DAC programming through the VGA write index (3C8h) and data (3C9h)
// registers. After an index the DAC takes red, green and blue and then moves
// to the next index by itself; we still write the index for every colour, so
// a colour never depends on how the previous one was written.
#include "gfx/palette.h"

#include <cstdio>
#include <cstdlib>

#include "gfx/video.h"
#include "platform/pc.h"
#include "target.h"

namespace {

constexpr uint16_t DAC_WRITE_INDEX_PORT = 0x3C8;
constexpr uint16_t DAC_DATA_PORT = 0x3C9;

} // namespace

void set_palette(const uint8_t* triples, int16_t count, int16_t first) {
    // Changing the DAC during the retrace keeps the change off the visible
    // picture.
    wait_vretrace();
    for (int16_t i = 0; i < count; ++i) {
        int32_t index = static_cast<int32_t>(first) + i;
        if (index > 255) {
            break;
        }
        const uint8_t* triple = triples + static_cast<int32_t>(i) * 3;
        set_dac_color(static_cast<int16_t>(index), triple[0], triple[1], triple[2]);
    }
}

void load_palette_file(const char* path, int32_t offset, int16_t count, int16_t first) {
    FILE* file = target_open_data(path);
    if (file == nullptr) {
        return;
    }
    size_t size = count > 0 ? static_cast<size_t>(count) * 3 : 0;
    uint8_t* buffer = static_cast<uint8_t*>(malloc(size > 0 ? size : 1));
    if (buffer == nullptr) {
        fclose(file);
        return;
    }
    if (offset > 0) {
        fseek(file, offset, SEEK_SET);
    }
    size_t got = fread(buffer, 1, size, file);
    fclose(file);
    // A short file programs the colours it holds whole; the others keep
    // their values rather than take whatever the buffer held.
    set_palette(buffer, static_cast<int16_t>(got / 3), first);
    free(buffer);
}

void set_dac_color(int16_t index, int16_t red, int16_t green, int16_t blue) {
    pc_outb(DAC_WRITE_INDEX_PORT, static_cast<uint8_t>(index & 0xFF));
    pc_outb(DAC_DATA_PORT, static_cast<uint8_t>(red & 0xFF));
    pc_outb(DAC_DATA_PORT, static_cast<uint8_t>(green & 0xFF));
    pc_outb(DAC_DATA_PORT, static_cast<uint8_t>(blue & 0xFF));
}
