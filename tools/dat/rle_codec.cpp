// Run-length stream encoder and decoder of the data tool.
//
// Stretches of equal bytes are independent of each other under this code
// (a run never spans two values), so encoding each maximal stretch as
// cheaply as possible gives the shortest stream for a header.
#include "rle_codec.h"

uint8_t rle_mask(int k) {
    return static_cast<uint8_t>((0xFF << k) & 0xFF);
}

namespace {

// Calls emit(byte) for every byte of the stream, header included.
template <typename Emit> void encode_into(const uint8_t* data, size_t size, int k, Emit emit) {
    const uint8_t mask = rle_mask(k);
    const size_t longest = size_t{1} << k;
    emit(static_cast<uint8_t>(k));
    size_t i = 0;
    while (i < size) {
        const uint8_t value = data[i];
        size_t length = 1;
        while (i + length < size && data[i + length] == value) {
            length++;
        }
        i += length;
        for (; length >= longest; length -= longest) {
            emit(static_cast<uint8_t>(mask | (longest - 1)));
            emit(value);
        }
        if (length == 0) {
            continue;
        }
        if (length == 1 && value < mask) {
            emit(value);
        } else {
            emit(static_cast<uint8_t>(mask | (length - 1)));
            emit(value);
        }
    }
}

} // namespace

size_t rle_encoded_size(const uint8_t* data, size_t size, int k) {
    size_t count = 0;
    encode_into(data, size, k, [&](uint8_t) { count++; });
    return count;
}

std::vector<uint8_t> rle_encode(const uint8_t* data, size_t size, int k) {
    std::vector<uint8_t> stream;
    stream.reserve(rle_encoded_size(data, size, k));
    encode_into(data, size, k, [&](uint8_t b) { stream.push_back(b); });
    return stream;
}

int rle_best_header(const uint8_t* data, size_t size) {
    int best = RLE_MIN_HEADER;
    size_t best_size = rle_encoded_size(data, size, best);
    for (int k = RLE_MIN_HEADER + 1; k <= RLE_MAX_HEADER; k++) {
        size_t s = rle_encoded_size(data, size, k);
        if (s < best_size) {
            best = k;
            best_size = s;
        }
    }
    return best;
}

rle_result rle_decode(const uint8_t* file, size_t file_size, size_t offset, size_t length,
                      std::vector<uint8_t>* out) {
    out->assign(length, 0);
    size_t pos = offset;
    if (pos >= file_size || file[pos] == 0 || file[pos] > RLE_MAX_HEADER) {
        return {RLE_BAD_HEADER, pos < file_size ? size_t{1} : size_t{0}};
    }
    const uint8_t mask = rle_mask(file[pos]);
    pos++;
    bool ended = false;
    // The byte last read stays when a read finds the end of the data, as
    // with a loader that reads into the same variable each time.
    uint8_t b = 0;
    auto read = [&]() {
        if (pos < file_size) {
            b = file[pos++];
        } else {
            ended = true;
        }
        return b;
    };
    size_t n = 0;
    while (n < length) {
        uint8_t code = read();
        size_t count = 1;
        uint8_t value = code;
        if ((code & mask) == mask) {
            count = static_cast<size_t>(code ^ mask) + 1;
            value = read();
        }
        for (size_t c = 0; c < count && n < length; c++) {
            (*out)[n++] = value;
        }
    }
    return {ended ? RLE_ENDED_EARLY : RLE_OK, pos - offset};
}
