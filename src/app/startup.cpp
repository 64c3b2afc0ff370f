// Start-up services: command line, time-of-day seed, program directory.
#include "app/startup.h"

#include <cstdio>
#include <cstring>

#include "input/clock.h"
#include "platform/pc.h"
#include "target.h"

namespace {

// Where an absolute path begins with the option character, one that names
// an existing regular file is taken for a path (a file named like an option
// in the root directory, such as "/cga", still counts as the option). A
// directory, a FIFO or a device is not one.
bool names_existing_file(const char* argument) {
    if constexpr (!SLASH_MAY_START_PATH) {
        return false;
    }
    FILE* file = target_open_data(argument);
    if (!file) {
        return false;
    }
    bool readable = fgetc(file) != EOF || !ferror(file);
    fclose(file);
    return readable;
}

} // namespace

int16_t parse_options(int16_t argc, const char* const* argv, const char** library_path) {
    int16_t flags = 0;
    for (int16_t i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (strcmp(argument, "/nodbuf") == 0) {
            flags |= OPT_NO_DOUBLE_BUFFER;
        } else if (strcmp(argument, "/cga") == 0) {
            flags |= OPT_CGA;
        } else if ((argument[0] == '/' && !names_existing_file(argument)) ||
                   (flags & OPT_LEVEL_FILE)) {
            return -1;
        } else {
            *library_path = argument;
            flags |= OPT_LEVEL_FILE;
        }
    }
    return flags;
}

uint32_t time_seed() {
    clock_time now = clock_read();
    return now.hour * 3600u + now.minute * 60u + now.second;
}

namespace {

// The environment block: NAME=value strings, an empty string, a word count
// (low byte first) of the strings that follow, then the program's full path.
// Answers the offset of that path, or -1 when the count is 0 (DOS before
// 3.0 leaves it out) or the block runs off its segment.
int32_t program_path_offset(uint16_t segment) {
    uint32_t offset = 0;
    while (offset < 0xFFFD && *pc_memory(segment, static_cast<uint16_t>(offset)) != 0) {
        while (offset < 0xFFFD && *pc_memory(segment, static_cast<uint16_t>(offset)) != 0) {
            ++offset;
        }
        ++offset; // past the string's zero
    }
    if (offset >= 0xFFFD) {
        return -1;
    }
    ++offset; // past the empty string
    uint16_t count = pc_word(*pc_memory(segment, static_cast<uint16_t>(offset + 1)),
                             *pc_memory(segment, static_cast<uint16_t>(offset)));
    if (count == 0) {
        return -1;
    }
    return static_cast<int32_t>(offset + 2);
}

} // namespace

int16_t program_directory(char* buffer) {
    pc_regs regs = {};
    regs.ax = 0x6200;
    pc_int21(&regs);
    uint16_t psp = regs.bx;
    uint16_t environment = pc_word(*pc_memory(psp, 0x2D), *pc_memory(psp, 0x2C));
    int32_t path = program_path_offset(environment);
    if (path < 0) {
        buffer[0] = '\0';
        return 0;
    }

    // Copy with the terminating zero, at most PATH_BUFFER_SIZE-1 characters,
    // noting the last separator; then end the text right after it.
    int16_t last_separator = -1;
    for (int16_t i = 0; i < PATH_BUFFER_SIZE - 1; ++i) {
        uint32_t offset = static_cast<uint32_t>(path) + static_cast<uint32_t>(i);
        char c = offset <= 0xFFFF
                     ? static_cast<char>(*pc_memory(environment, static_cast<uint16_t>(offset)))
                     : '\0';
        buffer[i] = c;
        if (c == '\0') {
            break;
        }
        if (c == PATH_SEPARATOR) {
            last_separator = i;
        }
    }
    int16_t length = static_cast<int16_t>(last_separator + 1);
    buffer[length] = '\0';
    return length;
}
