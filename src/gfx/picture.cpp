// Shaded bitmaps and the run-length picture decoder.
//
// The decoder reads one byte at a time through the buffered file reader and
// keeps the last byte it read: a read past the end of the file leaves that
// byte as it was, so a stream that ends early goes on repeating its last
// byte until the output is full, the way the picture files were made to be
// read.
#include "gfx/picture.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Reads one byte into *byte; at the end of the file *byte keeps its value.
bool read_byte(FILE* file, uint8_t* byte) {
    int c = fgetc(file);
    if (c == EOF) {
        return false;
    }
    *byte = static_cast<uint8_t>(c);
    return true;
}

} // namespace

bool rle_load(const char* path, uint8_t* output, int32_t offset, int32_t length) {
    if (length <= 0) {
        return false;
    }
    FILE* file = fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    if (offset > 0) {
        fseek(file, offset, SEEK_SET);
    }
    uint8_t header = 0;
    uint8_t byte = 0;
    // No header, a header outside 1..7, or nothing after it: no stream.
    if (!read_byte(file, &header) || header == 0 || header >= 8 || !read_byte(file, &byte)) {
        fclose(file);
        return false;
    }
    const uint8_t marker = static_cast<uint8_t>((0xFF << header) & 0xFF);
    int32_t n = 0;
    while (true) {
        int32_t count = 1;
        if ((byte & marker) == marker) {
            count = (byte ^ marker) + 1;
            read_byte(file, &byte);
        }
        const uint8_t value = byte;
        for (int32_t i = 0; i < count && n < length; ++i) {
            output[n++] = value;
        }
        if (n >= length) {
            break;
        }
        read_byte(file, &byte);
    }
    fclose(file);
    return true;
}

void draw_shaded_bitmap(video_surface* surface, const uint8_t* bitmap, int16_t x, int16_t y,
                        int16_t width, int16_t height, int16_t base, int16_t transparent,
                        int16_t cap) {
    if (cap > 255 || cap < 0) {
        cap = 255;
    }
    for (int16_t row = 0; row < height; ++row) {
        for (int16_t column = 0; column < width; ++column) {
            int16_t v = bitmap[static_cast<int32_t>(row) * width + column];
            // CGA has no shades: the bitmap is a mask, dark shades drawn in
            // the base colour and light ones left out.
            if (surface->mode == MODE_CGA_4) {
                v = v <= 6 ? 0 : transparent;
            }
            if (v == transparent) {
                continue;
            }
            if (v > cap) {
                v = cap;
            }
            put_pixel_run(surface, static_cast<int16_t>(x + column), static_cast<int16_t>(y + row),
                          static_cast<int16_t>((base + v) & 0xFF), 1);
        }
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
