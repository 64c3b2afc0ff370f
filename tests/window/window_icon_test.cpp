// The icon at the desktop's sizes: the small ones drawn on their own pixel
// grid (every pixel one of the design's colours, no blend of two), larger
// ones that grid's pixels repeated by a whole factor.
#include "window_icon.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

std::vector<uint32_t> icon(int size) {
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    window_icon_draw(pixels.data(), size);
    return pixels;
}

TEST(WindowIcon, SmallSizesAreDrawnForTheirOwnGrid) {
    // Transparent, tile, paper, thin line, entry: the design's colours.
    const std::set<uint32_t> design = {0x00000000u, 0xFF1E2B4Cu, 0xFFF4F1E8u, 0xFF9AA3B5u,
                                       0xFFE0702Au};
    for (int size : {16, 24, 32, 64}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(window_icon_grid_for(size), size);
        std::set<uint32_t> seen;
        for (uint32_t pixel : icon(size)) {
            EXPECT_TRUE(design.count(pixel)) << std::hex << pixel;
            seen.insert(pixel);
        }
        // Not a bare tile: the board with its paper and marks is there.
        EXPECT_TRUE(seen.count(0xFFF4F1E8u) && seen.count(0xFFE0702Au) && seen.count(0u));
    }
}

TEST(WindowIcon, LargerSizesRepeatTheLargestGridThatDividesThem) {
    struct scaled {
        int size;
        int grid;
    };
    for (scaled entry : {scaled{48, 24}, scaled{96, 32}, scaled{128, 64}, scaled{256, 64}}) {
        SCOPED_TRACE(entry.size);
        ASSERT_EQ(window_icon_grid_for(entry.size), entry.grid);
        std::vector<uint32_t> small = icon(entry.grid);
        std::vector<uint32_t> large = icon(entry.size);
        int factor = entry.size / entry.grid;
        for (int y = 0; y < entry.size; ++y) {
            for (int x = 0; x < entry.size; ++x) {
                ASSERT_EQ(large[y * entry.size + x], small[(y / factor) * entry.grid + x / factor])
                    << "at " << x << "," << y;
            }
        }
    }
}

TEST(WindowIcon, OtherSizesAreAveragedDownAndStayInside) {
    for (int size : {20, 100}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(window_icon_grid_for(size), 0);
        std::vector<uint32_t> pixels = icon(size);
        // The corners are transparent, the middle opaque.
        EXPECT_EQ(pixels[0] >> 24, 0u);
        EXPECT_EQ(pixels[(size / 2) * size + size / 2] >> 24, 0xFFu);
    }
}

} // namespace
