// The default artwork serves the board: the ink-to-paper ramp, plain areas
// under the grid and the buttons, a congratulation picture with its
// see-through value, and a deterministic drawing.
#include "artwork.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

struct colour {
    int r, g, b;
};

colour entry(const dat_pictures& p, int index) {
    size_t at = static_cast<size_t>(index - DAT_PALETTE_FIRST) * 3;
    return {p.palette[at], p.palette[at + 1], p.palette[at + 2]};
}

dat_pictures draw() {
    dat_pictures p;
    artwork_draw(&p);
    return p;
}

TEST(Artwork, PicturesHaveTheirSizesAndThePaletteIsSixBit) {
    dat_pictures p = draw();
    EXPECT_EQ(p.background.size(), DAT_SCREEN_PIXELS);
    EXPECT_EQ(p.congrats.size(), DAT_CONGRATS_PIXELS);
    ASSERT_EQ(p.palette.size(), DAT_PALETTE_BYTES);
    for (uint8_t v : p.palette) {
        EXPECT_LE(v, 63);
    }
}

TEST(Artwork, InkToPaperRampIsEven) {
    // Shades 0..14 of the glyphs land on 16..30: each step lightens every
    // component by the same amount, give or take the rounding to 6 bits.
    dat_pictures p = draw();
    colour ink = entry(p, ART_INK), paper = entry(p, ART_PAPER);
    EXPECT_LT(ink.r + ink.g + ink.b, 45) << "ink is dark";
    EXPECT_GT(paper.r + paper.g + paper.b, 150) << "paper is light";
    for (int i = 0; i <= 14; i++) {
        colour c = entry(p, ART_INK + i);
        auto expected = [&](int a, int b) { return a + (b - a) * i / 14.0; };
        EXPECT_NEAR(c.r, expected(ink.r, paper.r), 0.5) << "entry " << ART_INK + i;
        EXPECT_NEAR(c.g, expected(ink.g, paper.g), 0.5) << "entry " << ART_INK + i;
        EXPECT_NEAR(c.b, expected(ink.b, paper.b), 0.5) << "entry " << ART_INK + i;
    }
    colour given = entry(p, ART_GIVEN_PAPER), beyond = entry(p, 31);
    EXPECT_LT(given.r + given.g + given.b, paper.r + paper.g + paper.b)
        << "given cells are a shade darker than the others";
    EXPECT_GE(beyond.r + beyond.g + beyond.b, paper.r + paper.g + paper.b);
}

TEST(Artwork, AreasUnderTheGridAndTheButtonsArePlain) {
    dat_pictures p = draw();
    auto one_colour = [&](int x0, int y0, int x1, int y1) {
        std::set<uint8_t> seen;
        for (int y = y0; y <= y1; y++) {
            for (int x = x0; x <= x1; x++) {
                seen.insert(p.background[static_cast<size_t>(y) * PC_SCREEN_WIDTH + x]);
            }
        }
        return seen.size() == 1;
    };
    EXPECT_TRUE(one_colour(90, 17, 281, 181)) << "grid";
    EXPECT_TRUE(one_colour(35, 11, 54, 187)) << "digit buttons and the rows between them";
}

TEST(Artwork, CongratulationShowsTheBoardOnlyOutsideItsRoundedPlate) {
    dat_pictures p = draw();
    auto at = [&](int x, int y) { return p.congrats[static_cast<size_t>(y) * 142 + x]; };
    // Corners let the board show through; the middle of each edge does not.
    EXPECT_EQ(at(0, 0), DAT_CONGRATS_TRANSPARENT);
    EXPECT_EQ(at(141, 0), DAT_CONGRATS_TRANSPARENT);
    EXPECT_EQ(at(0, 61), DAT_CONGRATS_TRANSPARENT);
    EXPECT_EQ(at(141, 61), DAT_CONGRATS_TRANSPARENT);
    EXPECT_NE(at(71, 0), DAT_CONGRATS_TRANSPARENT);
    EXPECT_NE(at(0, 31), DAT_CONGRATS_TRANSPARENT);
    EXPECT_NE(at(71, 31), DAT_CONGRATS_TRANSPARENT);
    // Its colours are the artwork's own: none of the adapter's sixteen.
    std::set<int> colours;
    for (uint8_t v : p.congrats) {
        EXPECT_GE(v, 16);
        colours.insert(v);
    }
    EXPECT_GE(colours.size(), 12u) << "shaded lettering, frame and plate";
}

TEST(Artwork, DrawingIsDeterministic) {
    dat_pictures a = draw(), b = draw();
    EXPECT_EQ(a.background, b.background);
    EXPECT_EQ(a.palette, b.palette);
    EXPECT_EQ(a.congrats, b.congrats);
}

} // namespace
