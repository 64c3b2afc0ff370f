// The run-length encoder against two decoders (the tool's and the game's
// rle_load) and against an exhaustive search for the shortest stream.
#include "rle_codec.h"

#include "gfx/picture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using bytes = std::vector<uint8_t>;

// Shortest possible stream for `data` at header k, by dynamic programming
// over every way to split it into literals and runs (header included).
size_t shortest_stream(const bytes& data, int k) {
    // A literal is one byte and is only possible below the mask. A run is two bytes covering 1 to
    // 2^k equal bytes, as the expected streams in RunsOfEqualValueAreSplitAtTheLongestRun show.
    const uint8_t mask = rle_mask(k);
    const size_t longest = size_t{1} << k;
    // best[i] is the fewest bytes that encode data[i..end). SIZE_MAX marks an entry not yet known,
    // and the empty tail costs 0.
    std::vector<size_t> best(data.size() + 1, SIZE_MAX);
    best[data.size()] = 0;
    // Counts i down from size - 1 to 0 without wrapping the unsigned index, so every best[i + len]
    // is already final when best[i] reads it.
    for (size_t i = data.size(); i-- > 0;) {
        if (data[i] < mask) {
            best[i] = best[i + 1] + 1;
        }
        // len = 1 always passes the equality test, so a run of one is always an option and best[i]
        // ends finite even for a byte at or above the mask.
        for (size_t len = 1; len <= longest && i + len <= data.size(); len++) {
            if (data[i + len - 1] != data[i]) {
                break;
            }
            best[i] = std::min(best[i], best[i + len] + 2);
        }
    }
    // Example for {5, 5, 5}, with 5 below the mask and 2^k >= 3: best[2] = 1, best[1] = 2, best[0]
    // = 2 (one run of three), and the header makes 3. Empty data gives 1, the header alone.
    return best[0] + 1;
}

bytes decode_with_tool(const bytes& stream, size_t length) {
    bytes out;
    // Both checks run on every decode: the stream must decode without error and be used up to its
    // last byte.
    rle_result r = rle_decode(stream.data(), stream.size(), 0, length, &out);
    EXPECT_EQ(r.status, RLE_OK);
    EXPECT_EQ(r.consumed, stream.size()) << "every code of the stream is needed";
    return out;
}

bytes decode_with_game(const bytes& stream, size_t length) {
    temp_dir dir;
    std::string path = dir.file("stream.bin");
    // Bytes after the stream must never be read into the picture.
    bytes file = stream;
    file.insert(file.end(), {0xFF, 0x5A, 0xFF, 0xA5});
    write_bytes(path, file);
    // Filled with 0xCC so that a byte the loader never writes shows up as a mismatch instead of a
    // lucky zero.
    bytes out(length, 0xCC);
    rle_load(path.c_str(), out.data(), 0, static_cast<int32_t>(length));
    return out;
}

void expect_round_trip(const bytes& data, int k, const std::string& what) {
    SCOPED_TRACE(what + ", header " + std::to_string(k));
    bytes stream = rle_encode(data.data(), data.size(), k);
    ASSERT_FALSE(stream.empty());
    // The first byte of every stream is the header k itself.
    EXPECT_EQ(stream[0], k);
    EXPECT_EQ(stream.size(), rle_encoded_size(data.data(), data.size(), k));
    // Decoding correctly is not enough: the encoder's length must equal the dynamic-programming
    // minimum.
    EXPECT_EQ(stream.size(), shortest_stream(data, k));
    EXPECT_EQ(decode_with_tool(stream, data.size()), data);
    EXPECT_EQ(decode_with_game(stream, data.size()), data);
}

// Worst and boundary cases for header k.
std::vector<std::pair<std::string, bytes>> hard_cases(int k) {
    const uint8_t mask = rle_mask(k);
    const size_t longest = size_t{1} << k;
    std::vector<std::pair<std::string, bytes>> cases;
    bytes all_high;
    for (int i = 0; i < 600; i++) {
        // Cycles mask, mask + 1, ... 0xFF and starts again, so no byte of this case can go out as
        // a literal.
        all_high.push_back(static_cast<uint8_t>(mask + i % (256 - mask)));
    }
    cases.push_back({"every byte at or above the mask, changing each time", all_high});
    cases.push_back({"one byte equal to the mask", {mask}});
    cases.push_back({"one byte 0xFF", {0xFF}});
    cases.push_back({"one byte just below the mask", {static_cast<uint8_t>(mask - 1)}});
    cases.push_back({"one zero", {0}});
    for (uint8_t v : {uint8_t{0}, static_cast<uint8_t>(mask - 1), mask, uint8_t{0xFF}}) {
        // Lengths just below, at and above one full run and two full runs, plus 64000 for many
        // full runs in a row.
        for (size_t len :
             {longest - 1, longest, longest + 1, 2 * longest, 2 * longest + 1, size_t{64000}}) {
            cases.push_back(
                {"run of " + std::to_string(len) + " x " + std::to_string(v), bytes(len, v)});
        }
    }
    bytes alternating;
    for (int i = 0; i < 500; i++) {
        // Odd positions hold the mask and even ones the byte just under it, so every byte flips
        // between literal-capable and run-only.
        alternating.push_back(i % 2 ? mask : static_cast<uint8_t>(mask - 1));
    }
    cases.push_back({"single bytes alternating across the mask", alternating});
    bytes pairs;
    for (int i = 0; i < 300; i++) {
        // The cast wraps i, so the 300 pairs cover 0..255 and then 0..43 again, falling both below
        // and at or above the mask.
        pairs.insert(pairs.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i)});
    }
    cases.push_back({"pairs of every value", pairs});
    return cases;
}

TEST(RleEncoder, WorstCasesRoundTripAtEveryHeader) {
    for (int k = RLE_MIN_HEADER; k <= RLE_MAX_HEADER; k++) {
        for (const auto& [what, data] : hard_cases(k)) {
            expect_round_trip(data, k, what);
        }
    }
}

TEST(RleEncoder, RandomDataRoundTripsAtEveryHeader) {
    // A fixed seed makes every run of the test reproducible.
    std::mt19937 rng(20240611);
    for (int k = RLE_MIN_HEADER; k <= RLE_MAX_HEADER; k++) {
        for (int trial = 0; trial < 12; trial++) {
            // Random runs of random lengths, from few to many values.
            bytes data;
            // values grows by 23 per trial, from 1 distinct value up to 254.
            const int values = 1 + trial * 23;
            const size_t size = 1 + rng() % 3000;
            while (data.size() < size) {
                // The modulus binds first and the product then spreads the values over 0..255.
                // With 24 values the step is 10, giving 0, 10, ... 230.
                uint8_t v = static_cast<uint8_t>(rng() % values * (256 / values));
                // Trials 0, 3, 6 and 9 use runs of 1 to 3 bytes and the others runs of up to 300.
                // The last run is clipped so the data reaches size exactly.
                size_t len = 1 + rng() % (trial % 3 == 0 ? 3 : 300);
                data.insert(data.end(), std::min(len, size - data.size()), v);
            }
            expect_round_trip(data, k, "random trial " + std::to_string(trial));
        }
    }
}

TEST(RleEncoder, RunsOfEqualValueAreSplitAtTheLongestRun) {
    // 2^k + 1 high bytes: one full run and one run of 1; a low byte instead
    // gives a full run and a literal.
    for (int k = RLE_MIN_HEADER; k <= RLE_MAX_HEADER; k++) {
        const uint8_t mask = rle_mask(k);
        const size_t longest = size_t{1} << k;
        bytes high(longest + 1, 0xFF);
        bytes expected_high = {static_cast<uint8_t>(k), 0xFF, 0xFF, mask, 0xFF};
        EXPECT_EQ(rle_encode(high.data(), high.size(), k), expected_high) << "k " << k;
        bytes low(longest + 1, 0x00);
        bytes expected_low = {static_cast<uint8_t>(k), 0xFF, 0x00, 0x00};
        EXPECT_EQ(rle_encode(low.data(), low.size(), k), expected_low) << "k " << k;
    }
}

TEST(RleEncoder, ChosenHeaderGivesTheShortestOfTheSeven) {
    std::mt19937 rng(77);
    // Three fixed samples (a long single-value run, one 0xFF byte and a run of 0x80) sit beside 20
    // random ones whose run length and value range grow with s.
    std::vector<bytes> samples = {bytes(64000, 7), bytes(1, 0xFF), bytes(300, 0x80)};
    for (int s = 0; s < 20; s++) {
        bytes data;
        const size_t run = 1 + s * 7;
        while (data.size() < 5000) {
            data.insert(data.end(), 1 + rng() % run, static_cast<uint8_t>(rng() % (1 + s * 13)));
        }
        samples.push_back(data);
    }
    std::vector<int> chosen_headers;
    for (const bytes& data : samples) {
        int best = rle_best_header(data.data(), data.size());
        chosen_headers.push_back(best);
        size_t best_size = rle_encode(data.data(), data.size(), best).size();
        for (int k = RLE_MIN_HEADER; k <= RLE_MAX_HEADER; k++) {
            size_t size = rle_encode(data.data(), data.size(), k).size();
            EXPECT_LE(best_size, size) << "header " << k << " beats " << best;
            // Among equal sizes the smallest header must win, so every smaller k has to give a
            // strictly longer stream.
            if (k < best) {
                EXPECT_LT(best_size, size) << "a tie goes to the smaller header";
            }
        }
    }
    // The samples are varied enough that not one header wins them all.
    std::sort(chosen_headers.begin(), chosen_headers.end());
    // After sorting, the first and last entries differ only if at least two different headers were
    // chosen.
    EXPECT_NE(chosen_headers.front(), chosen_headers.back());
}

TEST(RleDecoder, FollowsTheGameWhenTheStreamEndsEarly) {
    // Header 4: 0x23, then 0x11 and the end: the rest repeats 0x11.
    const bytes stream = {0x04, 0x23, 0x11};
    bytes out;
    rle_result r = rle_decode(stream.data(), stream.size(), 0, 5, &out);
    EXPECT_EQ(r.status, RLE_ENDED_EARLY);
    EXPECT_EQ(out, (bytes{0x23, 0x11, 0x11, 0x11, 0x11}));
    temp_dir dir;
    write_bytes(dir.file("s"), stream);
    // Prefilled with 0xCC, so the game's loader must write all five bytes, the repeated tail
    // included, to match the tool.
    bytes game(5, 0xCC);
    rle_load(dir.file("s").c_str(), game.data(), 0, 5);
    EXPECT_EQ(game, out);
}

TEST(RleDecoder, RejectsInvalidHeaders) {
    // Headers 0, 8 and 0xFF must all be refused.
    for (uint8_t header : {uint8_t{0}, uint8_t{8}, uint8_t{0xFF}}) {
        const bytes stream = {header, 0x01, 0x02};
        bytes out;
        EXPECT_EQ(rle_decode(stream.data(), stream.size(), 0, 2, &out).status, RLE_BAD_HEADER);
    }
    bytes out;
    // A null, empty stream has no header byte at all and is refused the same way.
    EXPECT_EQ(rle_decode(nullptr, 0, 0, 2, &out).status, RLE_BAD_HEADER);
}

} // namespace
