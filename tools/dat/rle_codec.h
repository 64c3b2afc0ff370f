// Run-length picture streams: the encoder of the data tool and a decoder
// that reads a stream the way the game does.
//
// A stream is a header byte k (1 to 7, the number of count bits) and then
// codes. With M the mask of the top 8 - k bits, a byte b with (b & M) == M
// is a run marker: the next byte is repeated (b ^ M) + 1 times (1 to 2^k).
// Any other byte stands for itself. A byte value of M or more can only be
// stored as a run, possibly of one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int RLE_MIN_HEADER = 1;
constexpr int RLE_MAX_HEADER = 7;

// The mask of header k (1 to 7): 0xFE for 1 up to 0x80 for 7.
uint8_t rle_mask(int k);

// Size in bytes, header included, of the stream rle_encode would write for
// `size` bytes at header k (1 to 7); nothing is allocated.
size_t rle_encoded_size(const uint8_t* data, size_t size, int k);

// The shortest stream for `data` at header k (1 to 7): each stretch of equal
// bytes becomes as many full runs of 2^k as fit, then the remainder as a
// literal when it is one byte below the mask, or as one more run.
std::vector<uint8_t> rle_encode(const uint8_t* data, size_t size, int k);

// The header (1 to 7) whose stream is shortest; the smallest such header on
// a tie, so the choice is deterministic.
int rle_best_header(const uint8_t* data, size_t size);

// What rle_decode met on its way.
enum rle_status {
    RLE_OK,          // the output was filled from codes of the stream
    RLE_BAD_HEADER,  // no header byte, or one outside 1..7: nothing decoded
    RLE_ENDED_EARLY, // the data ended first; the rest repeats the last byte read
};

struct rle_result {
    rle_status status;
    size_t consumed; // bytes of the stream read, header included
};

// Decodes `length` bytes from the stream at `offset` in `file` (its whole
// contents, `file_size` bytes) into *out, as the game's loader does: a run
// that goes past `length` is cut, bytes after the last code needed are never
// read, and when the data ends the last byte read fills the remainder (zero
// if none was read after the header).
rle_result rle_decode(const uint8_t* file, size_t file_size, size_t offset, size_t length,
                      std::vector<uint8_t>* out);
