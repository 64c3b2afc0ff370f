// Programming the DAC from triples and from the picture data file.
//
// The colours are read back through what the display shows. To stay
// independent of how the display scales 6-bit DAC values, the expected
// colours come from a table of what the display shows for each 6-bit value,
// learnt through the ports at the start of each test.
#include "gfx/palette.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "gfx/video.h"
#include "platform/machine/machine.h"
#include "platform/pc.h"
#include "support/machine_power.h"
#include "support/temp_dir.h"

namespace {

using rgb_table = std::array<uint8_t, 768>;

// Fixture that boots a still-clock machine with a 256-colour surface and records what the display
// shows for every 6-bit DAC value, so expected colours never depend on how the display scales
// them.
class Palette : public ::testing::Test {
  protected:
    // Colour 100 serves as a probe. Writing v to all three components lets one readback fill all
    // three scale rows for that value. The second power-on throws the probe colour away, so each
    // test starts from a fresh machine's palette.
    void SetUp() override {
        // Learn the display's scaling of every 6-bit value on one machine,
        // then start the test on a fresh one.
        power_on();
        for (int v = 0; v < 64; ++v) {
            // The write index is set again on every pass because the three data writes to 0x3C9
            // move the DAC on to the next colour.
            pc_outb(0x3C8, 100);
            for (int component = 0; component < 3; ++component) {
                pc_outb(0x3C9, static_cast<uint8_t>(v));
            }
            rgb_table rgb = colours();
            for (int component = 0; component < 3; ++component) {
                scale[component][v] = rgb[100 * 3 + component];
            }
        }
        // The first machine's surface is closed here; TearDown only ever closes the surface of the
        // second machine.
        video_close(surface);
        power_on();
    }
    // The pointer is cleared so that a test which calls TearDown itself and then power_on cannot
    // close the same surface twice.
    void TearDown() override {
        if (surface != nullptr) {
            video_close(surface);
            surface = nullptr;
        }
    }

    // A failing ASSERT here returns only from this helper, so the caller carries on with a null
    // surface.
    void power_on() {
        machine_test_power_on(machine_still_clock_config());
        surface = video_open(MODE_VGA_256, 0);
        ASSERT_NE(surface, nullptr);
    }

    // The 64000 display indices are thrown away. Only the 256 x 3 table of shown colours is kept.
    static rgb_table colours() {
        std::vector<uint8_t> indices(64000);
        rgb_table rgb{};
        EXPECT_TRUE(machine_display(indices.data(), rgb.data()));
        return rgb;
    }

    // The triple's components index the scale table, so they must lie in 0..63.
    void expect_colour(const rgb_table& rgb, int index, const uint8_t triple[3]) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rgb[index * 3 + i], scale[i][triple[i]])
                << "colour " << index << " component " << i;
        }
    }

    // first and last are colour numbers and are both inclusive. They become the byte range [first
    // * 3, (last + 1) * 3).
    static void expect_unchanged(const rgb_table& before, const rgb_table& after, int first,
                                 int last) {
        for (int i = first * 3; i < (last + 1) * 3; ++i) {
            EXPECT_EQ(after[i], before[i]) << "colour " << i / 3;
        }
    }

    video_surface* surface = nullptr;
    // Row is the component (red, green, blue) and column is the 6-bit DAC value.
    uint8_t scale[3][64] = {};
};

// Values stay within 0..63 and begin 3, 8, 13. Because 5 and 64 share no factor, any 64
// consecutive bytes are all different.
std::vector<uint8_t> distinct_triples(int count) {
    std::vector<uint8_t> triples;
    for (int i = 0; i < count * 3; ++i) {
        triples.push_back(static_cast<uint8_t>((i * 5 + 3) % 64));
    }
    return triples;
}

TEST_F(Palette, SetDacColorProgramsOneColour) {
    rgb_table before = colours();
    set_dac_color(40, 63, 0, 31);
    rgb_table after = colours();
    const uint8_t triple[] = {63, 0, 31};
    expect_colour(after, 40, triple);
    // These two orderings check the component order itself: red 63 must outshine blue 31, which
    // must outshine green 0, whatever the scaling.
    EXPECT_GT(after[40 * 3], after[40 * 3 + 2]);
    EXPECT_GT(after[40 * 3 + 2], after[40 * 3 + 1]);
    expect_unchanged(before, after, 0, 39);
    expect_unchanged(before, after, 41, 255);
}

TEST_F(Palette, SetPaletteProgramsFromTheFirstColour) {
    std::vector<uint8_t> triples = distinct_triples(5);
    rgb_table before = colours();
    set_palette(triples.data(), 5, 16);
    rgb_table after = colours();
    for (int i = 0; i < 5; ++i) {
        expect_colour(after, 16 + i, &triples[i * 3]);
    }
    expect_unchanged(before, after, 0, 15);
    expect_unchanged(before, after, 21, 255);
}

TEST_F(Palette, SetPaletteStopsAtColour255) {
    std::vector<uint8_t> triples = distinct_triples(10);
    rgb_table before = colours();
    // Only colours 250..255 fit, so six of the ten triples are used.
    set_palette(triples.data(), 10, 250);
    rgb_table after = colours();
    for (int i = 0; i < 6; ++i) {
        expect_colour(after, 250 + i, &triples[i * 3]);
    }
    // Going on would have wrapped the DAC index round to colours 0..3.
    expect_unchanged(before, after, 0, 249);
}

TEST_F(Palette, SetPaletteWithCountZeroProgramsNothing) {
    std::vector<uint8_t> triples = distinct_triples(1);
    rgb_table before = colours();
    set_palette(triples.data(), 0, 16);
    EXPECT_EQ(colours(), before);
}

class PaletteFile : public Palette {
  protected:
    temp_dir dir;
};

TEST_F(PaletteFile, ProgramsTheTriplesAtTheOffset) {
    std::vector<uint8_t> triples = distinct_triples(3);
    // Five filler bytes, then three triples, then one trailing byte. Offset 5 lands on the first
    // triple, and with a count of 3 the trailing byte is never read.
    std::vector<uint8_t> file = {9, 9, 9, 9, 9};
    file.insert(file.end(), triples.begin(), triples.end());
    file.push_back(1);
    std::string path = dir.file("palette.dat");
    write_bytes(path, file);
    rgb_table before = colours();
    load_palette_file(path.c_str(), 5, 3, 30);
    rgb_table after = colours();
    for (int i = 0; i < 3; ++i) {
        expect_colour(after, 30 + i, &triples[i * 3]);
    }
    expect_unchanged(before, after, 0, 29);
    expect_unchanged(before, after, 33, 255);
}

TEST_F(PaletteFile, ShortFileProgramsOnlyWholeTriples) {
    const struct {
        const char* name;
        size_t bytes_after_offset;
        int programmed;
    } cases[] = {
        {"two triples and two bytes", 8, 2},
        {"one byte", 1, 0},
        {"nothing", 0, 0},
        {"all four", 12, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh machine so colours left from the previous case cannot satisfy
        // this one.
        TearDown();
        power_on();
        std::vector<uint8_t> triples = distinct_triples(4);
        std::vector<uint8_t> file = {7, 7};
        // Takes a prefix of the twelve triple bytes. For 8 bytes that is two whole triples and two
        // bytes of the third, which must not be programmed.
        file.insert(file.end(), triples.begin(), triples.begin() + c.bytes_after_offset);
        std::string path = dir.file("short.dat");
        write_bytes(path, file);
        rgb_table before = colours();
        load_palette_file(path.c_str(), 2, 4, 16);
        rgb_table after = colours();
        for (int i = 0; i < c.programmed; ++i) {
            expect_colour(after, 16 + i, &triples[i * 3]);
        }
        expect_unchanged(before, after, 0, 15);
        // The colour of a partial triple counts as unchanged too.
        expect_unchanged(before, after, 16 + c.programmed, 255);
    }
}

TEST_F(PaletteFile, OffsetZeroOrBelowReadsFromTheStart) {
    for (int32_t offset : {0, -3}) {
        std::vector<uint8_t> triples = distinct_triples(2);
        std::string path = dir.file("start.dat");
        write_bytes(path, triples);
        // Blacking out both colours first means each pass must really program them. The first
        // triple starts 3, 8, 13, which cannot pass for black.
        set_dac_color(200, 0, 0, 0);
        set_dac_color(201, 0, 0, 0);
        load_palette_file(path.c_str(), offset, 2, 200);
        rgb_table after = colours();
        expect_colour(after, 200, &triples[0]);
        expect_colour(after, 201, &triples[3]);
    }
}

TEST_F(PaletteFile, MissingFileChangesNoColour) {
    set_dac_color(16, 1, 2, 3);
    rgb_table before = colours();
    // A large offset and count still change nothing when the file cannot be opened.
    load_palette_file(dir.file("absent.dat").c_str(), 32702, 240, 16);
    EXPECT_EQ(colours(), before);
}

} // namespace
