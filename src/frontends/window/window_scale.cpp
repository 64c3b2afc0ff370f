// The sharp-bilinear scaler: per-axis tables and the drawing of a window
// rectangle from the indexed screen.
#include "window_scale.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

// Caps the whole-number enlargement in window_axis_build; a window more than 16 times the screen
// still uses factor 16, and the bilinear step stretches the rest.
constexpr int LARGEST_FACTOR = 16;

// One screen row, scaled across window columns x0..x1 (inclusive), into out.
void scale_row(const window_scaler* scaler, const uint8_t* row, const uint32_t* colours, int x0,
               int x1, uint32_t* out) {
    // x counts from the area's left edge, so columns[x] is that window column's step; a zero
    // weight needs only the palette lookup of one screen pixel.
    for (int x = x0; x <= x1; ++x) {
        const window_axis_step& step = scaler->columns[x];
        uint32_t first = colours[row[step.first]];
        *out++ =
            step.weight == 0 ? first : window_mix(first, colours[row[step.second]], step.weight);
    }
}

// The first and last window pixel along an axis that show any of screen
// pixels lo..hi; false when none does.
bool axis_span(const window_axis_step* steps, int count, int lo, int hi, int* from, int* to) {
    int a = 0;
    // Steps from window_axis_build never go back along the axis, so trimming from both ends leaves
    // exactly the window pixels that touch lo..hi.
    while (a < count && std::max(steps[a].first, steps[a].second) < lo) {
        ++a;
    }
    int b = count - 1;
    while (b >= a && std::min(steps[b].first, steps[b].second) > hi) {
        --b;
    }
    *from = a;
    *to = b;
    return a <= b;
}

bool same_step(const window_axis_step& a, const window_axis_step& b) {
    return a.first == b.first && a.second == b.second && a.weight == b.weight;
}

// Draws window row y (columns x0..x1) of the area.
void draw_row(const window_scaler* scaler, const uint8_t* indices, const uint32_t* colours,
              const window_target* target, int x0, int x1, int y) {
    int w = scaler->area.w;
    int width = x1 - x0 + 1;
    int wx = scaler->area.x + x0;
    int wy = scaler->area.y + y;
    const window_axis_step& step = scaler->rows[y];
    const uint8_t* first = indices + step.first * PC_SCREEN_WIDTH;
    // With a convert hook the row is built in the third scratch line and handed over afterwards;
    // without one it is written straight into the target as 32-bit pixels.
    uint32_t* out = target->convert != nullptr
                        ? scaler->lines + 2 * w
                        : reinterpret_cast<uint32_t*>(window_target_at(target, wx, wy));
    if (step.weight == 0) {
        scale_row(scaler, first, colours, x0, x1, out);
    } else {
        // A blended row mixes two whole scaled screen rows, held in the first two scratch lines,
        // pixel by pixel with the row's weight.
        uint32_t* a = scaler->lines;
        uint32_t* b = scaler->lines + w;
        scale_row(scaler, first, colours, x0, x1, a);
        scale_row(scaler, indices + step.second * PC_SCREEN_WIDTH, colours, x0, x1, b);
        for (int i = 0; i < width; ++i) {
            out[i] = window_mix(a[i], b[i], step.weight);
        }
    }
    if (target->convert != nullptr) {
        target->convert(target, wx, wy, width, out);
    }
}

} // namespace

void window_axis_build(int source, int dest, window_axis_step* steps) {
    // Example: 320 screen columns into 1000 window columns give factor 3, an enlarged picture 960
    // wide, and twice_dest 2000.
    int factor = std::clamp(dest / source, 1, LARGEST_FACTOR);
    int64_t enlarged = static_cast<int64_t>(source) * factor;
    int64_t twice_dest = 2 * static_cast<int64_t>(dest);
    for (int x = 0; x < dest; ++x) {
        // Centre of window pixel x on the enlarged picture, in units of
        // 1/(2*dest) of its pixels, measured from the centre of its pixel 0.
        int64_t at = (2 * static_cast<int64_t>(x) + 1) * enlarged - dest;
        int64_t pixel = 0;
        int64_t weight = 0;
        // In the example, x 0 gives at -40, left of pixel 0's centre, so it takes pixel 0 unmixed;
        // x 1 gives at 1880, so pixel 0 with weight (1880*256+1000)/2000 = 241.
        if (at > 0) {
            pixel = at / twice_dest;
            // Adding dest rounds the fraction to the nearest 1/256, so a point just short of the
            // next pixel's centre can reach 256, which the check below treats as that next pixel.
            weight = ((at % twice_dest) * 256 + dest) / twice_dest;
        }
        // At the far edge there is no next pixel, so the last one is mixed with itself.
        int64_t next = std::min(pixel + 1, enlarged - 1);
        auto first = static_cast<uint16_t>(pixel / factor);
        auto second = static_cast<uint16_t>(next / factor);
        if (weight == 256) {
            first = second;
        }
        // When factor is 3, enlarged pixels 0 and 1 both lie in screen pixel 0, so x 1 above ends
        // as {0, 0, 0}: mixing happens only where one screen pixel meets the next, which keeps the
        // picture sharp.
        if (weight == 0 || weight == 256 || first == second) {
            steps[x] = {first, first, 0};
        } else {
            steps[x] = {first, second, static_cast<uint16_t>(weight)};
        }
    }
}

// Mixes two 0xAARRGGBB colours as weight/256 of b, rounded, two bytes at a time in 16-bit lanes;
// 255*256+128 stays below 65536, so no lane carries into the next. Weight 128 between bytes 0x00
// and 0xFF gives 0x80.
uint32_t window_mix(uint32_t a, uint32_t b, uint32_t weight) {
    uint32_t keep = 256 - weight;
    uint32_t even = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight + 0x00800080u) >> 8;
    uint32_t odd =
        (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight + 0x00800080u) >> 8;
    return (even & 0x00FF00FFu) | ((odd & 0x00FF00FFu) << 8);
}

bool window_scaler_fit(window_scaler* scaler, window_rect area) {
    // The same size at a new position keeps the tables, since every step is relative to the area.
    if (scaler->columns != nullptr && scaler->area.w == area.w && scaler->area.h == area.h) {
        scaler->area = area;
        return true;
    }
    window_scaler_free(scaler);
    auto* columns = static_cast<window_axis_step*>(malloc(sizeof(window_axis_step) * area.w));
    auto* rows = static_cast<window_axis_step*>(malloc(sizeof(window_axis_step) * area.h));
    // Three rows of scratch: the two rows to mix and the row passed to convert.
    auto* lines = static_cast<uint32_t*>(malloc(sizeof(uint32_t) * 3 * area.w));
    // On failure the scaler is left without tables, so span and draw do nothing until a later fit
    // succeeds.
    if (columns == nullptr || rows == nullptr || lines == nullptr) {
        free(columns);
        free(rows);
        free(lines);
        return false;
    }
    window_axis_build(PC_SCREEN_WIDTH, area.w, columns);
    window_axis_build(PC_SCREEN_HEIGHT, area.h, rows);
    scaler->area = area;
    scaler->columns = columns;
    scaler->rows = rows;
    scaler->lines = lines;
    return true;
}

void window_scaler_free(window_scaler* scaler) {
    free(scaler->columns);
    free(scaler->rows);
    free(scaler->lines);
    scaler->columns = nullptr;
    scaler->rows = nullptr;
    scaler->lines = nullptr;
}

window_rect window_scaler_span(const window_scaler* scaler, window_rect changed) {
    // An empty answer is 0 by 0 at the area's corner.
    window_rect span = {scaler->area.x, scaler->area.y, 0, 0};
    int x0 = 0;
    int x1 = 0;
    int y0 = 0;
    int y1 = 0;
    if (scaler->columns == nullptr || changed.w <= 0 || changed.h <= 0 ||
        !axis_span(scaler->columns, scaler->area.w, changed.x, changed.x + changed.w - 1, &x0,
                   &x1) ||
        !axis_span(scaler->rows, scaler->area.h, changed.y, changed.y + changed.h - 1, &y0, &y1)) {
        return span;
    }
    span.x += x0;
    span.y += y0;
    span.w = x1 - x0 + 1;
    span.h = y1 - y0 + 1;
    return span;
}

// x and y are window coordinates; the target's buffer begins at (target->x, target->y) and its
// rows are pitch bytes apart.
uint8_t* window_target_at(const window_target* target, int x, int y) {
    return target->pixels + static_cast<ptrdiff_t>(y - target->y) * target->pitch +
           static_cast<ptrdiff_t>(x - target->x) * target->bytes_per_pixel;
}

void window_scaler_draw(const window_scaler* scaler, const uint8_t* indices,
                        const uint32_t* colours, window_rect rect, const window_target* target) {
    // rect is in window coordinates within the area; its columns and rows index the tables
    // directly.
    if (scaler->columns == nullptr || rect.w <= 0 || rect.h <= 0) {
        return;
    }
    int x0 = rect.x - scaler->area.x;
    int x1 = x0 + rect.w - 1;
    int y0 = rect.y - scaler->area.y;
    size_t bytes = static_cast<size_t>(rect.w) * target->bytes_per_pixel;
    for (int y = y0; y < y0 + rect.h; ++y) {
        // The copy is of the target's own bytes, so it works with or without convert, and only
        // ever from a row drawn earlier in this same call.
        if (y > y0 && same_step(scaler->rows[y], scaler->rows[y - 1])) {
            // Whole-factor enlargement repeats rows: copy the one above.
            uint8_t* row = window_target_at(target, rect.x, scaler->area.y + y);
            std::memcpy(row, row - target->pitch, bytes);
        } else {
            draw_row(scaler, indices, colours, target, x0, x1, y);
        }
    }
}
