// The window's scaler against a plain two-step reference: the screen blown
// up by whole factors, then stretched bilinearly onto the area, computed in
// floating point per channel.
#include "window_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The reference sample along one axis: the two screen pixels and the
// weight of the second, as a bilinear filter over the enlarged picture.
struct reference_tap {
    int first;
    int second;
    double weight;
};

reference_tap reference_axis(int source, int dest, int x) {
    int factor = std::clamp(dest / source, 1, 16);
    double enlarged = static_cast<double>(source) * factor;
    double at = std::clamp((x + 0.5) * enlarged / dest - 0.5, 0.0, enlarged - 1.0);
    double pixel = std::floor(at);
    double next = std::min(pixel + 1.0, enlarged - 1.0);
    return {static_cast<int>(pixel) / factor, static_cast<int>(next) / factor, at - pixel};
}

double channel(uint32_t pixel, int c) {
    return static_cast<double>((pixel >> (8 * c)) & 0xFF);
}

// The reference colour of area pixel (x, y), channel c.
double reference_pixel(const uint8_t* indices, const uint32_t* colours, window_rect area, int x,
                       int y, int c) {
    reference_tap h = reference_axis(PC_SCREEN_WIDTH, area.w, x);
    reference_tap v = reference_axis(PC_SCREEN_HEIGHT, area.h, y);
    auto at = [&](int sx, int sy) {
        return channel(colours[indices[sy * PC_SCREEN_WIDTH + sx]], c);
    };
    double top = at(h.first, v.first) * (1 - h.weight) + at(h.second, v.first) * h.weight;
    double bottom = at(h.first, v.second) * (1 - h.weight) + at(h.second, v.second) * h.weight;
    return top * (1 - v.weight) + bottom * v.weight;
}

const int AXIS_SIZES[][2] = {
    {320, 320}, {320, 640}, {320, 933}, {320, 1280}, {320, 1707}, {320, 300},
    {200, 240}, {200, 700}, {200, 960}, {200, 1080}, {200, 150},
};

TEST(WindowScale, AxisStepsFollowTheTwoStepFilter) {
    for (const auto& size : AXIS_SIZES) {
        std::vector<window_axis_step> steps(size[1]);
        window_axis_build(size[0], size[1], steps.data());
        for (int x = 0; x < size[1]; ++x) {
            reference_tap want = reference_axis(size[0], size[1], x);
            const window_axis_step& got = steps[x];
            // A signal that tells every screen pixel apart.
            auto value = [](int i) { return static_cast<double>(i * 37 % 251); };
            double expected =
                value(want.first) * (1 - want.weight) + value(want.second) * want.weight;
            double mixed =
                (value(got.first) * (256 - got.weight) + value(got.second) * got.weight) / 256.0;
            ASSERT_NEAR(mixed, expected, 251.0 / 512 + 1e-9)
                << size[0] << " on " << size[1] << ", pixel " << x;
            ASSERT_TRUE(got.weight != 0 || got.first == got.second) << size[0] << " on " << size[1];
        }
    }
}

// With room for at least two window pixels per screen pixel, the window
// pixel at the centre of each screen pixel's place shows it unmixed: the
// smoothing stays at the edges between screen pixels.
TEST(WindowScale, PixelCentresStaySharp) {
    for (const auto& size : AXIS_SIZES) {
        if (size[1] < 2 * size[0]) {
            continue;
        }
        std::vector<window_axis_step> steps(size[1]);
        window_axis_build(size[0], size[1], steps.data());
        for (int i = 0; i < size[0]; ++i) {
            const window_axis_step& step = steps[static_cast<int>((i + 0.5) * size[1] / size[0])];
            EXPECT_EQ(step.first, i) << size[0] << " on " << size[1];
            EXPECT_EQ(step.weight, 0) << size[0] << " on " << size[1];
        }
    }
}

TEST(WindowScale, MixRoundsEachByteAlone) {
    struct {
        uint32_t a, b, weight, mixed;
    } cases[] = {
        {0x00000000u, 0xFFFFFFFFu, 128, 0x80808080u}, {0x12345678u, 0x9ABCDEF0u, 0, 0x12345678u},
        {0x00FF00FFu, 0xFF00FF00u, 64, 0x40BF40BFu},  {0xFF000000u, 0x000000FFu, 255, 0x010000FEu},
        {0x10203040u, 0x10203040u, 77, 0x10203040u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(window_mix(c.a, c.b, c.weight), c.mixed) << std::hex << c.a << " " << c.b;
    }
}

// A window buffer with the area somewhere inside it; pixels outside what
// is drawn keep a marker.
struct canvas {
    static constexpr uint32_t MARK = 0xDEADBEEFu;
    int w;
    int h;
    std::vector<uint32_t> pixels;
    window_target target;
};

void canvas_reset(canvas* c, int w, int h) {
    c->w = w;
    c->h = h;
    c->pixels.assign(static_cast<size_t>(w) * h, canvas::MARK);
    c->target = {reinterpret_cast<uint8_t*>(c->pixels.data()), 0, 0, w * 4, 4, nullptr, nullptr};
}

// A converting target that stores each pixel inverted, to show the rows
// went through the conversion.
void invert_row(const window_target* target, int x, int y, int w, const uint32_t* row) {
    auto* out = reinterpret_cast<uint32_t*>(window_target_at(target, x, y));
    for (int i = 0; i < w; ++i) {
        out[i] = ~row[i];
    }
}

// Checks every canvas pixel: inside `drawn` the reference picture, outside
// it the marker. Each of the two mixes may be off by one from weights in
// 1/256 steps and its rounding, so a channel may miss by up to two.
void expect_canvas(const canvas& c, const uint8_t* indices, const uint32_t* colours,
                   window_rect area, window_rect drawn, bool inverted) {
    int wrong = 0;
    for (int y = 0; y < c.h && wrong < 5; ++y) {
        for (int x = 0; x < c.w && wrong < 5; ++x) {
            uint32_t got = c.pixels[static_cast<size_t>(y) * c.w + x];
            bool inside =
                x >= drawn.x && x < drawn.x + drawn.w && y >= drawn.y && y < drawn.y + drawn.h;
            if (!inside) {
                wrong += got != canvas::MARK;
                EXPECT_EQ(got, canvas::MARK) << "outside, at " << x << "," << y;
                continue;
            }
            if (inverted) {
                got = ~got;
            }
            for (int ch = 0; ch < 4; ++ch) {
                double want = reference_pixel(indices, colours, area, x - area.x, y - area.y, ch);
                bool near = std::abs(channel(got, ch) - want) <= 2.0;
                wrong += !near;
                EXPECT_TRUE(near) << "at " << x << "," << y << " channel " << ch << ": "
                                  << channel(got, ch) << " for " << want;
            }
        }
    }
}

TEST(WindowScale, DrawsTheChangedRectangleAsTheReference) {
    std::vector<uint8_t> indices(PC_SCREEN_WIDTH * PC_SCREEN_HEIGHT);
    uint32_t colours[256];
    srand(12);
    for (uint8_t& index : indices) {
        index = static_cast<uint8_t>(rand() % 256);
    }
    for (uint32_t& colour : colours) {
        colour = static_cast<uint32_t>(rand()) ^ (static_cast<uint32_t>(rand()) << 16);
    }
    struct {
        window_rect area;
        int w, h;
        window_rect changed;
        bool convert;
    } cases[] = {
        {{10, 5, 933, 700}, 953, 710, {0, 0, 320, 200}, false},
        {{10, 5, 933, 700}, 953, 710, {100, 50, 5, 3}, false},
        {{0, 0, 1280, 960}, 1280, 960, {319, 199, 1, 1}, false},
        {{0, 0, 320, 240}, 320, 240, {0, 17, 320, 2}, false},
        {{3, 0, 640, 480}, 646, 480, {40, 90, 30, 20}, true},
    };
    for (const auto& c : cases) {
        window_scaler scaler = {};
        ASSERT_TRUE(window_scaler_fit(&scaler, c.area));
        canvas can;
        canvas_reset(&can, c.w, c.h);
        if (c.convert) {
            can.target.convert = invert_row;
        }
        window_rect drawn = window_scaler_span(&scaler, c.changed);
        window_scaler_draw(&scaler, indices.data(), colours, drawn, &can.target);
        SCOPED_TRACE(testing::Message() << "area " << c.area.w << "x" << c.area.h << ", changed "
                                        << c.changed.x << "," << c.changed.y);
        // The drawn rectangle is every window pixel that shows a changed
        // screen pixel, and nothing more.
        for (int x = c.area.x; x < c.area.x + c.area.w; ++x) {
            reference_tap t = reference_axis(PC_SCREEN_WIDTH, c.area.w, x - c.area.x);
            auto changed = [&](int sx) {
                return sx >= c.changed.x && sx < c.changed.x + c.changed.w;
            };
            bool shows = (t.weight < 255.5 / 256 && changed(t.first)) ||
                         (t.weight > 0.5 / 256 && changed(t.second));
            EXPECT_EQ(shows, x >= drawn.x && x < drawn.x + drawn.w) << "column " << x;
        }
        expect_canvas(can, indices.data(), colours, c.area, drawn, c.convert);
        window_scaler_free(&scaler);
    }
}

} // namespace
