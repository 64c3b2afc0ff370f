// The memory and string functions of the C library that the game uses, and
// snprintf for the one format it has: text with "%s" (and "%%").
//
// The copies and fills are string instructions four bytes at a time; the
// build prefixes every string instruction with addr32 so they run through
// ESI/EDI beyond 64 KB.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

void* memcpy(void* destination, const void* source, size_t count) noexcept {
    void* d = destination;
    const void* s = source;
    size_t words = count >> 2;
    size_t rest = count & 3;
    asm volatile("rep movsl\n\tmovl %3, %%ecx\n\trep movsb"
                 : "+D"(d), "+S"(s), "+c"(words)
                 : "r"(rest)
                 : "memory");
    return destination;
}

void* memmove(void* destination, const void* source, size_t count) noexcept {
    uint8_t* d = static_cast<uint8_t*>(destination);
    const uint8_t* s = static_cast<const uint8_t*>(source);
    if (d <= s || d >= s + count) {
        return memcpy(destination, source, count);
    }
    // Overlapping with the destination above: copy backwards.
    const uint8_t* last_s = s + count - 1;
    uint8_t* last_d = d + count - 1;
    asm volatile("std\n\trep movsb\n\tcld" : "+D"(last_d), "+S"(last_s), "+c"(count) : : "memory");
    return destination;
}

void* memset(void* destination, int value, size_t count) noexcept {
    uint32_t fill = static_cast<uint8_t>(value) * 0x01010101u;
    void* d = destination;
    size_t words = count >> 2;
    size_t rest = count & 3;
    asm volatile("rep stosl\n\tmovl %3, %%ecx\n\trep stosb"
                 : "+D"(d), "+c"(words)
                 : "a"(fill), "r"(rest)
                 : "memory");
    return destination;
}

size_t strlen(const char* text) noexcept {
    size_t length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    return length;
}

int memcmp(const void* a, const void* b, size_t count) noexcept {
    const auto* left = static_cast<const unsigned char*>(a);
    const auto* right = static_cast<const unsigned char*>(b);
    for (size_t i = 0; i < count; ++i) {
        if (left[i] != right[i]) {
            return left[i] - right[i];
        }
    }
    return 0;
}

int strcmp(const char* a, const char* b) noexcept {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

// Only "%s" and "%%" are understood; any other conversion is copied as it
// stands. Answers the length of the whole text, as the standard one does.
int snprintf(char* buffer, size_t size, const char* format, ...) noexcept {
    va_list arguments;
    va_start(arguments, format);
    size_t length = 0;
    auto put = [&](char c) {
        if (length + 1 < size) {
            buffer[length] = c;
        }
        ++length;
    };
    for (const char* f = format; *f != '\0'; ++f) {
        if (f[0] == '%' && f[1] == 's') {
            for (const char* s = va_arg(arguments, const char*); *s != '\0'; ++s) {
                put(*s);
            }
            ++f;
        } else if (f[0] == '%' && f[1] == '%') {
            put('%');
            ++f;
        } else {
            put(*f);
        }
    }
    if (size > 0) {
        buffer[length < size ? length : size - 1] = '\0';
    }
    va_end(arguments);
    return static_cast<int>(length);
}
