// Drawing the default artwork: palette, background and congratulation.
//
// The background is a night-blue backdrop (one colour per band of rows, so
// it compresses well), a few large soft discs of light, and a wooden tray
// with two sunken wells under the digit buttons and the grid; the name of
// the game stands in gold letters down the strip right of the tray. The
// congratulation picture is a rounded plate with a gold frame on which
// "WELL DONE!" is written in the same lettering.
#include "artwork.h"

#include "pixel_font.h"

#include <string_view>

namespace {

// Palette plan (entries 0..15 are the adapter's own).
constexpr int BACKDROP = 32;        // 40 steps, top to bottom
constexpr int BACKDROP_SHADOW = 72; // the same 40, in shadow
constexpr int BACKDROP_LIGHT = 112; // the same 40, lit
constexpr int BACKDROP_STEPS = 40;
constexpr int GOLD = 152;    // 16 steps, lightest first
constexpr int OUTLINE = 168; // the dark edge of the letters
constexpr int WOOD = 169;    // 16 steps of the tray, top to bottom
constexpr int WOOD_STEPS = 16;
constexpr int WOOD_LIGHT = 185;  // bevel, lit side
constexpr int WOOD_LIGHT2 = 186; // bevel, lit side, outer line
constexpr int WOOD_DARK = 187;   // bevel, shaded side
constexpr int WOOD_DARK2 = 188;  // bevel, shaded side, outer line
constexpr int WELL = 189;        // floor of a sunken well
constexpr int WELL_DARK = 190;   // its shaded rim (top and left)
constexpr int WELL_LIGHT = 191;  // its lit rim (bottom and right)
constexpr int PLATE = 200;       // 16 steps of the plate, top to bottom
constexpr int PLATE_SHADOW = 216;
constexpr int PLATE_STEPS = 16;

struct rgb {
    int r, g, b;
};

class palette_builder {
  public:
    explicit palette_builder(std::vector<uint8_t>* block) : block_(block) {
        block_->assign(DAT_PALETTE_BYTES, 0);
    }
    void set(int index, rgb c) {
        size_t at = static_cast<size_t>(index - DAT_PALETTE_FIRST) * 3;
        (*block_)[at] = static_cast<uint8_t>(c.r);
        (*block_)[at + 1] = static_cast<uint8_t>(c.g);
        (*block_)[at + 2] = static_cast<uint8_t>(c.b);
    }
    // count entries from `from` to `to`, both included, evenly spaced.
    void ramp(int first, int count, rgb from, rgb to) {
        for (int i = 0; i < count; i++) {
            int d = count > 1 ? count - 1 : 1;
            set(first + i,
                {mix(from.r, to.r, i, d), mix(from.g, to.g, i, d), mix(from.b, to.b, i, d)});
        }
    }

  private:
    static int mix(int a, int b, int i, int d) { return (a * (d - i) + b * i + d / 2) / d; }
    std::vector<uint8_t>* block_;
};

rgb scale(rgb c, int num, int den) {
    auto s = [&](int v) {
        int w = (v * num + den / 2) / den;
        return w > 63 ? 63 : w;
    };
    return {s(c.r), s(c.g), s(c.b)};
}

void draw_palette(std::vector<uint8_t>* block) {
    palette_builder p(block);
    // Ink to paper: shades 0..14 of the glyphs, evenly spaced.
    const rgb ink{7, 8, 14}, paper{60, 58, 50};
    p.ramp(ART_INK, 15, ink, paper);
    p.set(31, {62, 61, 56});
    // Backdrop: deep indigo at the top to a dark teal at the bottom.
    const rgb top{5, 6, 20}, bottom{6, 22, 30};
    for (int i = 0; i < BACKDROP_STEPS; i++) {
        int d = BACKDROP_STEPS - 1;
        rgb c{(top.r * (d - i) + bottom.r * i + d / 2) / d,
              (top.g * (d - i) + bottom.g * i + d / 2) / d,
              (top.b * (d - i) + bottom.b * i + d / 2) / d};
        p.set(BACKDROP + i, c);
        p.set(BACKDROP_SHADOW + i, scale(c, 3, 5));
        rgb lit = scale(c, 5, 4);
        p.set(BACKDROP_LIGHT + i, {lit.r + 2, lit.g + 3, lit.b + 4});
    }
    // Gold lettering, lightest first.
    p.ramp(GOLD, 6, {63, 62, 46}, {62, 52, 18});
    p.ramp(GOLD + 6, 10, {60, 47, 12}, {34, 17, 2});
    p.set(OUTLINE, {9, 5, 2});
    // Walnut tray.
    p.ramp(WOOD, WOOD_STEPS, {36, 23, 13}, {27, 16, 8});
    p.set(WOOD_LIGHT, {45, 31, 19});
    p.set(WOOD_LIGHT2, {52, 38, 24});
    p.set(WOOD_DARK, {19, 11, 5});
    p.set(WOOD_DARK2, {12, 7, 3});
    p.set(WELL, {14, 10, 7});
    p.set(WELL_DARK, {7, 5, 3});
    p.set(WELL_LIGHT, {40, 28, 17});
    // Plate of the congratulation: deep red.
    for (int i = 0; i < PLATE_STEPS; i++) {
        int d = PLATE_STEPS - 1;
        rgb c{(40 * (d - i) + 22 * i + d / 2) / d, (6 * (d - i) + 3 * i + d / 2) / d,
              (12 * (d - i) + 9 * i + d / 2) / d};
        p.set(PLATE + i, c);
        p.set(PLATE_SHADOW + i, scale(c, 1, 2));
    }
}

// A picture being drawn: palette indices, rows from the top.
struct canvas {
    int width, height;
    std::vector<uint8_t>* pixels;
    uint8_t& at(int x, int y) { return (*pixels)[static_cast<size_t>(y) * width + x]; }
    bool on(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Rectangle x0..x1, y0..y1 (inclusive) with corners rounded to radius r.
struct round_rect {
    int x0, y0, x1, y1, r;
    bool contains(int x, int y) const {
        if (x < x0 || x > x1 || y < y0 || y > y1) {
            return false;
        }
        double px = x + 0.5, py = y + 0.5;
        double cx = px < x0 + r ? x0 + r : (px > x1 + 1 - r ? x1 + 1 - r : px);
        double cy = py < y0 + r ? y0 + r : (py > y1 + 1 - r ? y1 + 1 - r : py);
        double dx = px - cx, dy = py - cy;
        return dx * dx + dy * dy <= static_cast<double>(r) * r;
    }
    round_rect inset(int d) const {
        int rr = r - d > 0 ? r - d : 0;
        return {x0 + d, y0 + d, x1 - d, y1 - d, rr};
    }
    // True for the lit half of the rim: nearer the top or left edge.
    bool lit_side(int x, int y) const {
        int tl = (x - x0) < (y - y0) ? x - x0 : y - y0;
        int br = (x1 - x) < (y1 - y) ? x1 - x : y1 - y;
        return tl < br;
    }
};

// Text drawn in shaded gold with a dark outline and a drop shadow.
// `shadow` maps the colour under the shadow to its shaded version.
template <typename Shadow>
void draw_lettering(canvas* c, std::string_view text, int spacing, int x, int y, Shadow shadow) {
    int w = 0;
    std::vector<unsigned char> mask = font_text_mask(text, spacing, &w);
    auto ink = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < w && j < FONT_HEIGHT &&
               mask[static_cast<size_t>(j) * w + i] != 0;
    };
    auto edge = [&](int i, int j) {
        if (ink(i, j)) {
            return false;
        }
        for (int dj = -1; dj <= 1; dj++) {
            for (int di = -1; di <= 1; di++) {
                if (ink(i + di, j + dj)) {
                    return true;
                }
            }
        }
        return false;
    };
    // The shadow falls 2 pixels down and right of letters and outline.
    for (int j = -1; j <= FONT_HEIGHT + 2; j++) {
        for (int i = -1; i <= w + 2; i++) {
            bool casts = ink(i - 2, j - 2) || edge(i - 2, j - 2);
            if (casts && !ink(i, j) && !edge(i, j) && c->on(x + i, y + j)) {
                c->at(x + i, y + j) = static_cast<uint8_t>(shadow(c->at(x + i, y + j)));
            }
        }
    }
    for (int j = -1; j <= FONT_HEIGHT; j++) {
        for (int i = -1; i <= w; i++) {
            if (!c->on(x + i, y + j)) {
                continue;
            }
            if (edge(i, j)) {
                c->at(x + i, y + j) = OUTLINE;
                continue;
            }
            if (!ink(i, j)) {
                continue;
            }
            // Light from the top left: a bright rim there, a dark one
            // opposite, and a gradient from light to deep gold downwards.
            int step = 3 + j * 8 / (FONT_HEIGHT - 1);
            if (!ink(i, j - 1) || !ink(i - 1, j)) {
                step = j < FONT_HEIGHT / 2 ? 0 : 2;
            } else if (!ink(i, j + 1) || !ink(i + 1, j)) {
                step = 13 + (j >= FONT_HEIGHT / 2 ? 2 : 0);
            }
            c->at(x + i, y + j) = static_cast<uint8_t>(GOLD + step);
        }
    }
}

int backdrop_step(int y) {
    return y * BACKDROP_STEPS / PC_SCREEN_HEIGHT;
}

int backdrop_shadow(int colour) {
    if (colour >= BACKDROP && colour < BACKDROP + BACKDROP_STEPS) {
        return colour - BACKDROP + BACKDROP_SHADOW;
    }
    if (colour >= BACKDROP_LIGHT && colour < BACKDROP_LIGHT + BACKDROP_STEPS) {
        return colour - BACKDROP_LIGHT + BACKDROP_SHADOW;
    }
    return colour;
}

// The tray the board sits in.
constexpr round_rect TRAY{23, 3, 288, 195, 5};

// Large soft lights behind the tray; only their edges show.
void draw_backdrop(canvas* c) {
    struct disc {
        int x, y, r;
    };
    const disc lights[] = {{6, 30, 40}, {-4, 160, 34}, {318, 186, 52}, {330, 40, 36}};
    for (int y = 0; y < c->height; y++) {
        for (int x = 0; x < c->width; x++) {
            int colour = BACKDROP + backdrop_step(y);
            for (const disc& d : lights) {
                int dx = x - d.x, dy = y - d.y;
                if (dx * dx + dy * dy <= d.r * d.r) {
                    colour = BACKDROP_LIGHT + backdrop_step(y);
                }
            }
            c->at(x, y) = static_cast<uint8_t>(colour);
        }
    }
}

// The tray and its shadow.
void draw_tray(canvas* c) {
    const round_rect& tray = TRAY;
    const round_rect tray_shadow{tray.x0 + 4, tray.y0 + 4, tray.x1 + 4, tray.y1 + 4, tray.r};
    for (int y = 0; y < c->height; y++) {
        for (int x = 0; x < c->width; x++) {
            if (tray.contains(x, y)) {
                int colour = WOOD + (y - tray.y0) * WOOD_STEPS / (tray.y1 - tray.y0 + 1);
                if (!tray.inset(1).contains(x, y)) {
                    colour = tray.lit_side(x, y) ? WOOD_LIGHT2 : WOOD_DARK2;
                } else if (!tray.inset(3).contains(x, y)) {
                    colour = tray.lit_side(x, y) ? WOOD_LIGHT : WOOD_DARK;
                }
                c->at(x, y) = static_cast<uint8_t>(colour);
            } else if (tray_shadow.contains(x, y)) {
                c->at(x, y) = static_cast<uint8_t>(backdrop_shadow(c->at(x, y)));
            }
        }
    }
}

// Sunken wells under the digit buttons and the grid: shaded at the top and
// left, lit at the bottom and right.
void draw_wells(canvas* c) {
    const round_rect wells[] = {{30, 7, 59, 191, 2}, {85, 12, 286, 186, 2}};
    for (const round_rect& w : wells) {
        for (int y = w.y0; y <= w.y1; y++) {
            for (int x = w.x0; x <= w.x1; x++) {
                if (!w.contains(x, y)) {
                    continue;
                }
                int colour = WELL;
                if (!w.inset(2).contains(x, y)) {
                    colour = w.lit_side(x, y) ? WELL_DARK : WELL_LIGHT;
                }
                c->at(x, y) = static_cast<uint8_t>(colour);
            }
        }
    }
}

// The name, one letter under the other, in the strip right of the tray.
void draw_name(canvas* c) {
    const std::string_view name = "NINEGRID";
    const int gap = 5;
    const int total = static_cast<int>(name.size()) * (FONT_HEIGHT + gap) - gap;
    int y = (PC_SCREEN_HEIGHT - total) / 2 - 1;
    const int centre = (TRAY.x1 + 5 + PC_SCREEN_WIDTH) / 2;
    for (char letter : name) {
        int w = font_find(letter)->width;
        draw_lettering(c, std::string_view(&letter, 1), 0, centre - w / 2, y, backdrop_shadow);
        y += FONT_HEIGHT + gap;
    }
}

void draw_background(std::vector<uint8_t>* pixels) {
    pixels->assign(DAT_SCREEN_PIXELS, 0);
    canvas c{PC_SCREEN_WIDTH, PC_SCREEN_HEIGHT, pixels};
    draw_backdrop(&c);
    draw_tray(&c);
    draw_wells(&c);
    draw_name(&c);
}

// A four-pointed gold sparkle centred at (cx, cy), arms of `arm` pixels.
void draw_sparkle(canvas* c, int cx, int cy, int arm) {
    for (int d = -arm; d <= arm; d++) {
        int a = d < 0 ? -d : d;
        int colour = GOLD + (a == 0 ? 0 : a * 8 / arm);
        c->at(cx + d, cy) = static_cast<uint8_t>(colour);
        c->at(cx, cy + d) = static_cast<uint8_t>(colour);
    }
    for (int dy = -1; dy <= 1; dy += 2) {
        for (int dx = -1; dx <= 1; dx += 2) {
            c->at(cx + dx, cy + dy) = GOLD + 4;
        }
    }
}

int plate_shadow(int colour) {
    if (colour >= PLATE && colour < PLATE + PLATE_STEPS) {
        return colour - PLATE + PLATE_SHADOW;
    }
    return colour;
}

void draw_congrats(std::vector<uint8_t>* pixels) {
    pixels->assign(DAT_CONGRATS_PIXELS, DAT_CONGRATS_TRANSPARENT);
    canvas c{DAT_CONGRATS_WIDTH, DAT_CONGRATS_HEIGHT, pixels};
    const round_rect plate{0, 0, c.width - 1, c.height - 1, 8};
    for (int y = 0; y < c.height; y++) {
        for (int x = 0; x < c.width; x++) {
            if (!plate.contains(x, y)) {
                continue;
            }
            int colour = PLATE + y * PLATE_STEPS / c.height;
            if (!plate.inset(1).contains(x, y)) {
                colour = OUTLINE;
            } else if (!plate.inset(4).contains(x, y)) {
                // The gold frame, lit at the top left.
                bool lit = plate.lit_side(x, y);
                bool outer = !plate.inset(2).contains(x, y);
                colour = GOLD + (lit ? (outer ? 1 : 3) : (outer ? 14 : 11));
            } else if (!plate.inset(5).contains(x, y)) {
                colour = OUTLINE;
            }
            c.at(x, y) = static_cast<uint8_t>(colour);
        }
    }
    const std::string_view lines[] = {"WELL", "DONE!"};
    const int spacing = 3, gap = 6;
    int y = (c.height - (2 * FONT_HEIGHT + gap)) / 2 - 1;
    for (std::string_view line : lines) {
        int w = 0;
        font_text_mask(line, spacing, &w);
        draw_lettering(&c, line, spacing, (c.width - w) / 2 - 1, y, plate_shadow);
        y += FONT_HEIGHT + gap;
    }
    draw_sparkle(&c, 22, 16, 6);
    draw_sparkle(&c, 119, 16, 6);
    draw_sparkle(&c, 18, 42, 4);
    draw_sparkle(&c, 123, 42, 4);
}

} // namespace

void artwork_draw(dat_pictures* pictures) {
    draw_palette(&pictures->palette);
    draw_background(&pictures->background);
    draw_congrats(&pictures->congrats);
}
