// The few C library functions the compiler calls or the test DOS uses.
#include <cstddef>
#include <cstdint>

#include "testdos.h"

void* memcpy(void* destination, const void* source, size_t count) noexcept {
    auto* d = static_cast<uint8_t*>(destination);
    const auto* s = static_cast<const uint8_t*>(source);
    // Copies forward one byte at a time and returns destination.
    for (size_t i = 0; i < count; ++i) {
        d[i] = s[i];
    }
    return destination;
}

void* memset(void* destination, int value, size_t count) noexcept {
    auto* d = static_cast<uint8_t*>(destination);
    for (size_t i = 0; i < count; ++i) {
        // Only the low 8 bits of value are stored.
        d[i] = static_cast<uint8_t>(value);
    }
    return destination;
}

int memcmp(const void* a, const void* b, size_t count) noexcept {
    const auto* x = static_cast<const uint8_t*>(a);
    const auto* y = static_cast<const uint8_t*>(b);
    for (size_t i = 0; i < count; ++i) {
        if (x[i] != y[i]) {
            // Bytes compare as unsigned at the first difference. The result is only ever -1, 0 or
            // 1, and a count of zero returns 0.
            return x[i] < y[i] ? -1 : 1;
        }
    }
    return 0;
}
