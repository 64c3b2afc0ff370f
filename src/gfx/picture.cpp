// Shaded bitmaps and the run-length picture decoder.
//
// The decoder reads the file in blocks and keeps the last byte it read: a
// read past the end of the file leaves that byte as it was, so a stream that
// ends early goes on repeating its last byte until the output is full, the
// way the picture files were made to be read.
//
// The shaded bitmaps are drawn straight into a VGA frame, and in runs of
// one colour on CGA, rather than through a call per pixel: on a 386 that
// call was most of the time a board takes to draw.
#include "gfx/picture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "target.h"

namespace {

constexpr size_t READ_BLOCK = 512;

struct byte_reader {
    FILE* file;
    size_t count; // bytes in block
    size_t next;  // the next of them to hand out
    bool at_end;
    uint8_t block[READ_BLOCK];
};

// Reads one byte into *byte; at the end of the file *byte keeps its value.
inline bool read_byte(byte_reader* reader, uint8_t* byte) {
    if (reader->next == reader->count) {
        if (reader->at_end) {
            return false;
        }
        reader->count = fread(reader->block, 1, READ_BLOCK, reader->file);
        reader->next = 0;
        if (reader->count == 0) {
            reader->at_end = true;
            return false;
        }
    }
    *byte = reader->block[reader->next++];
    return true;
}

// The codes after the header: runs and single bytes up to length bytes.
void decode_codes(byte_reader* reader, uint8_t header, uint8_t byte, uint8_t* output,
                  int32_t length) {
    const uint8_t marker = static_cast<uint8_t>((0xFF << header) & 0xFF);
    int32_t n = 0;
    while (true) {
        int32_t count = 1;
        if ((byte & marker) == marker) {
            count = (byte ^ marker) + 1;
            read_byte(reader, &byte);
        }
        if (count > length - n) {
            count = length - n;
        }
        if (count == 1) {
            output[n++] = byte;
        } else {
            memset(output + n, byte, static_cast<size_t>(count));
            n += count;
        }
        if (n >= length) {
            return;
        }
        read_byte(reader, &byte);
    }
}

void draw_shaded_vga(video_surface* surface, const uint8_t* bitmap, int16_t x, int16_t y,
                     int16_t width, int16_t height, int16_t base, int16_t transparent,
                     int16_t cap) {
    const uint8_t* shades = bitmap;
    uint8_t* line = vga_pixel_address(surface, x, y);
    const uint8_t base_colour = static_cast<uint8_t>(base & 0xFF);
    const uint8_t capped = static_cast<uint8_t>(cap);
    for (int16_t row = 0; row < height; ++row, line += VGA_LINE_BYTES, shades += width) {
        for (int16_t column = 0; column < width; ++column) {
            const uint8_t v = shades[column];
            if (v != transparent) {
                line[column] = static_cast<uint8_t>(base_colour + (v > capped ? capped : v));
            }
        }
    }
}

// CGA has no shades: the bitmap is a mask, dark shades (0..6, which become
// 0) drawn in the base colour and light ones left out; each run of drawn
// pixels is one pixel run.
void draw_shaded_cga(video_surface* surface, const uint8_t* bitmap, int16_t x, int16_t y,
                     int16_t width, int16_t height, int16_t base, int16_t transparent) {
    // Shade 0 is drawn unless it is the transparent value.
    if (transparent == 0) {
        return;
    }
    const int16_t colour = static_cast<int16_t>(base & 0xFF);
    for (int16_t row = 0; row < height; ++row) {
        const uint8_t* shades = bitmap + static_cast<int32_t>(row) * width;
        int16_t column = 0;
        while (column < width) {
            if (shades[column] > 6) {
                ++column;
                continue;
            }
            int16_t start = column;
            while (column < width && shades[column] <= 6) {
                ++column;
            }
            cga_pixel_run(surface, static_cast<int16_t>(x + start), static_cast<int16_t>(y + row),
                          colour, static_cast<int16_t>(column - start));
        }
    }
}

} // namespace

bool rle_load(const char* path, uint8_t* output, int32_t offset, int32_t length) {
    if (length <= 0) {
        return false;
    }
    FILE* file = target_open_data(path);
    if (file == nullptr) {
        return false;
    }
    if (offset > 0) {
        fseek(file, offset, SEEK_SET);
    }
    byte_reader reader;
    reader.file = file;
    reader.count = 0;
    reader.next = 0;
    reader.at_end = false;
    uint8_t header = 0;
    uint8_t byte = 0;
    // No header, a header outside 1..7, or nothing after it: no stream.
    if (!read_byte(&reader, &header) || header == 0 || header >= 8 || !read_byte(&reader, &byte)) {
        fclose(file);
        return false;
    }
    decode_codes(&reader, header, byte, output, length);
    fclose(file);
    return true;
}

void draw_shaded_bitmap(video_surface* surface, const uint8_t* bitmap, int16_t x, int16_t y,
                        int16_t width, int16_t height, int16_t base, int16_t transparent,
                        int16_t cap) {
    if (cap > 255 || cap < 0) {
        cap = 255;
    }
    if (surface->mode == MODE_VGA_256) {
        draw_shaded_vga(surface, bitmap, x, y, width, height, base, transparent, cap);
    } else if (surface->mode == MODE_CGA_4) {
        draw_shaded_cga(surface, bitmap, x, y, width, height, base, transparent);
    }
}

void draw_picture_file(video_surface* surface, const char* path, int32_t offset, int16_t x,
                       int16_t y, int16_t width, int16_t height, int16_t base, int16_t transparent,
                       int16_t cap) {
    const int32_t size = static_cast<int32_t>(width) * height;
    if (width <= 0 || height <= 0) {
        return;
    }
    uint8_t* buffer = static_cast<uint8_t*>(malloc(static_cast<size_t>(size)));
    if (buffer == nullptr) {
        return;
    }
    // An unopened file or a bad header leaves the buffer uninitialised, and
    // that must not reach the screen.
    if (rle_load(path, buffer, offset, size)) {
        draw_shaded_bitmap(surface, buffer, x, y, width, height, base, transparent, cap);
    }
    free(buffer);
}

void load_screen_picture(video_surface* surface, const char* path) {
    rle_load(path, surface->pixels, 0, VGA_FRAME_BYTES);
}
