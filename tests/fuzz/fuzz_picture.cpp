// Fuzz target: the picture data file, read the way the VGA start-up and the
// win sequence read it.
//
// The first input byte says how the file is made: odd, the rest of the
// input is the file as it stands (short and broken files); even, the input
// gives the three pieces, each put at its offset: two bytes of background
// stream length (low byte first), that stream, up to 720 palette bytes, and
// the congratulation stream, which runs to the end of the file (without
// one, the file ends after the palette bytes).
//
// The target then loads the palette, the background into video memory and
// into an off-screen buffer, and draws the congratulation picture on VGA
// and CGA surfaces. What each must show is worked out by a decoder written
// here from the stream's description, and by programming the DAC through
// its ports by hand.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "gfx/palette.h"
#include "gfx/picture.h"
#include "gfx/picture_file.h"
#include "gfx/video.h"
#include "platform/machine/machine.h"
#include "platform/pc.h"
#include "support/video_clear.h"

namespace {

constexpr size_t PALETTE_OFFSET = PICTURE_PALETTE_OFFSET;
constexpr size_t PALETTE_BYTES = PICTURE_PALETTE_COLOURS * 3;
constexpr size_t CONGRATS_OFFSET = PICTURE_CONGRATULATION_OFFSET;
constexpr int CONGRATS_X = PICTURE_CONGRATULATION_X;
constexpr int CONGRATS_Y = PICTURE_CONGRATULATION_Y;
constexpr int CONGRATS_WIDTH = PICTURE_CONGRATULATION_WIDTH;
constexpr int CONGRATS_HEIGHT = PICTURE_CONGRATULATION_HEIGHT;
constexpr int CONGRATS_TRANSPARENT = PICTURE_CONGRATULATION_TRANSPARENT;
constexpr size_t SCREEN_BYTES = VGA_FRAME_BYTES;

std::vector<uint8_t> make_file(const uint8_t* data, size_t size) {
    if (size == 0 || data[0] % 2 == 1) {
        return size == 0 ? std::vector<uint8_t>{} : std::vector<uint8_t>(data + 1, data + size);
    }
    size_t at = 1;
    auto take = [&](size_t wanted) {
        size_t n = std::min(wanted, size - at);
        std::vector<uint8_t> piece(data + at, data + at + n);
        at += n;
        return piece;
    };
    std::vector<uint8_t> length = take(2);
    size_t background_length = length.size() == 2 ? length[0] | length[1] << 8 : 0;
    std::vector<uint8_t> background = take(std::min(background_length, PALETTE_OFFSET));
    std::vector<uint8_t> palette = take(PALETTE_BYTES);
    std::vector<uint8_t> congrats = take(size);

    // Without a congratulation stream the file ends with the palette bytes
    // given, so a short palette is short in the file too.
    std::vector<uint8_t> file(PALETTE_OFFSET, 0);
    std::copy(background.begin(), background.end(), file.begin());
    file.insert(file.end(), palette.begin(), palette.end());
    if (!congrats.empty()) {
        file.resize(CONGRATS_OFFSET, 0);
        file.insert(file.end(), congrats.begin(), congrats.end());
    }
    return file;
}

// The run-length stream at offset, decoded into length bytes of output.
// Answers false, with the output untouched, when there is no header byte, it
// is not 1..7, or no code follows it. Past the end of the file every read
// gives the last byte read before.
bool decode_stream(const std::vector<uint8_t>& file, size_t offset, size_t length,
                   uint8_t* output) {
    size_t at = offset;
    if (at + 1 >= file.size() || file[at] == 0 || file[at] >= 8) {
        return false;
    }
    const int bits = file[at++];
    const uint8_t mask = static_cast<uint8_t>(0xFF << bits);
    uint8_t last = 0;
    auto next = [&] {
        if (at < file.size()) {
            last = file[at++];
        }
        return last;
    };
    size_t n = 0;
    while (n < length) {
        uint8_t code = next();
        size_t count = 1;
        uint8_t value = code;
        if ((code & mask) == mask) {
            count = (code & ~mask & 0xFF) + 1u;
            value = next();
        }
        for (size_t i = 0; i < count && n < length; ++i) {
            output[n++] = value;
        }
    }
    return true;
}

using colours = std::array<uint8_t, 768>;

colours shown_colours() {
    static std::vector<uint8_t> indices(SCREEN_BYTES);
    colours rgb{};
    fuzz_check(machine_display(indices.data(), rgb.data()), "the display is in a graphics mode");
    return rgb;
}

std::vector<uint8_t> shown_indices() {
    std::vector<uint8_t> indices(SCREEN_BYTES);
    colours rgb{};
    fuzz_check(machine_display(indices.data(), rgb.data()), "the display is in a graphics mode");
    return indices;
}

void power_on() {
    machine_config config = machine_default_config();
    config.clock = MACHINE_CLOCK_VIRTUAL;
    machine_power_on(&config, nullptr);
}

// Palette: the colours whose three bytes the file holds are programmed from
// 16 on; nothing else changes.
void check_palette(const std::string& path, const std::vector<uint8_t>& file) {
    power_on();
    video_surface* surface = video_open(MODE_VGA_256, 0);
    fuzz_check(surface != nullptr, "a VGA surface opens");
    colours before = shown_colours();
    load_palette_file(path.c_str(), PICTURE_PALETTE_OFFSET, PICTURE_PALETTE_COLOURS,
                      PICTURE_PALETTE_FIRST);
    colours loaded = shown_colours();

    size_t available = file.size() > PALETTE_OFFSET ? file.size() - PALETTE_OFFSET : 0;
    size_t count = std::min(available, PALETTE_BYTES) / 3;
    for (size_t c = 0; c < count; ++c) {
        pc_outb(0x3C8, static_cast<uint8_t>(PICTURE_PALETTE_FIRST + c));
        for (size_t component = 0; component < 3; ++component) {
            pc_outb(0x3C9, file[PALETTE_OFFSET + c * 3 + component]);
        }
    }
    colours expected = shown_colours();
    const size_t first = PICTURE_PALETTE_FIRST;
    std::copy(before.begin(), before.begin() + first * 3, expected.begin());
    std::copy(before.begin() + (first + count) * 3, before.end(),
              expected.begin() + (first + count) * 3);
    fuzz_check(loaded == expected, "the palette holds the file's colours, no others");
    video_close(surface);
}

// Background: decoded over whatever the frame buffer held, straight into
// video memory or into the off-screen buffer without reaching the display.
void check_background(const std::string& path, const std::vector<uint8_t>& file) {
    std::vector<uint8_t> expected(SCREEN_BYTES, 0x5A);
    decode_stream(file, 0, SCREEN_BYTES, expected.data());

    power_on();
    video_surface* direct = video_open(MODE_VGA_256, 0);
    fuzz_check(direct != nullptr, "a VGA surface opens");
    video_clear(direct, 0x5A);
    load_screen_picture(direct, path.c_str());
    fuzz_check(shown_indices() == expected, "video memory holds the decoded background");
    video_close(direct);

    video_surface* buffered = video_open(MODE_VGA_256, SURFACE_DOUBLE_BUFFER);
    fuzz_check(buffered != nullptr, "a buffered VGA surface opens");
    std::vector<uint8_t> screen = shown_indices();
    video_clear(buffered, 0x5A);
    load_screen_picture(buffered, path.c_str());
    fuzz_check(std::memcmp(buffered->pixels, expected.data(), SCREEN_BYTES) == 0,
               "the off-screen buffer holds the decoded background");
    fuzz_check(shown_indices() == screen, "the background stays off the display until a flip");
    video_close(buffered);
}

uint8_t cga_pixel(const uint8_t* frame, int x, int y) {
    size_t at = static_cast<size_t>((y & 1) * 8192 + (y / 2) * 80 + x / 4);
    return static_cast<uint8_t>((frame[at] >> (6 - 2 * (x % 4))) & 3);
}

// Congratulation: on VGA each shade but 31 is drawn as that colour, on CGA
// shades up to 6 are drawn in colour 0 and the rest not at all; a stream the
// decoder has no output for draws nothing.
void check_congrats(const std::string& path, const std::vector<uint8_t>& file) {
    std::vector<uint8_t> shades(CONGRATS_WIDTH * CONGRATS_HEIGHT);
    bool drawn = decode_stream(file, CONGRATS_OFFSET, shades.size(), shades.data());
    power_on();
    for (uint16_t mode : {MODE_VGA_256, MODE_CGA_4}) {
        video_surface* surface = video_open(mode, SURFACE_DOUBLE_BUFFER);
        fuzz_check(surface != nullptr, "a buffered surface opens");
        const uint8_t backdrop = mode == MODE_VGA_256 ? 0x33 : 1;
        video_clear(surface, backdrop);
        draw_picture_file(surface, path.c_str(), static_cast<int32_t>(CONGRATS_OFFSET), CONGRATS_X,
                          CONGRATS_Y, CONGRATS_WIDTH, CONGRATS_HEIGHT, 0, CONGRATS_TRANSPARENT,
                          255);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                int column = x - CONGRATS_X;
                int row = y - CONGRATS_Y;
                bool inside = drawn && column >= 0 && column < CONGRATS_WIDTH && row >= 0 &&
                              row < CONGRATS_HEIGHT;
                uint8_t want = backdrop;
                uint8_t got = 0;
                if (mode == MODE_VGA_256) {
                    uint8_t shade = inside ? shades[row * CONGRATS_WIDTH + column] : 0;
                    want = inside && shade != CONGRATS_TRANSPARENT ? shade : backdrop;
                    got = surface->pixels[y * 320 + x];
                } else {
                    want = inside && shades[row * CONGRATS_WIDTH + column] <= 6 ? 0 : backdrop;
                    got = cga_pixel(surface->pixels, x, y);
                }
                fuzz_check(got == want, "the congratulation picture is drawn as decoded");
            }
        }
        video_close(surface);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_scratch_clear();
    const std::string path = fuzz_scratch_file("ninegrid.dat");
    std::vector<uint8_t> file = make_file(data, size);
    fuzz_write_file(path, file.data(), file.size());

    check_palette(path, file);
    check_background(path, file);
    check_congrats(path, file);
    fuzz_check(fuzz_scratch_names() == std::vector<std::string>{"ninegrid.dat"},
               "reading pictures left no file");
    return 0;
}
