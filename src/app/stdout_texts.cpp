// The texts on standard output and the writers that send them through DOS.
#include "app/stdout_texts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/version.h"
#include "platform/pc.h"

// Both the usage text and the exit banner start with this title, joined to them by string-literal
// concatenation.
#define TEXT_TITLE                                                                                 \
    "Ninegrid v" NINEGRID_VERSION "\n"                                                             \
    "Copyright (C) 2026 the Ninegrid developers\n"

const char TEXT_USAGE[] =
    TEXT_TITLE "\n"
               "  Usage: NINEGRID [options] [levels.lev]\n"
               "\n"
               "Available options:\n"
               "  /nodbuf  Disable video double buffering. Use this if you don't have\n"
               "           enough conventional memory or if your CPU is very slow.\n"
               "\n"
               "  /cga     Force CGA mode\n";

const char TEXT_EXIT_BANNER[] = TEXT_TITLE "\n"
                                           " " NINEGRID_HOME_PAGE "\n"
                                           "\n"
                                           "Ninegrid is free software under the MIT License.\n"
                                           "See readme.txt for details.\n";

const char TEXT_ERROR_LEVEL_DATA[] = "Error: failed to load level data '%s'\n";
const char TEXT_ERROR_NO_MOUSE[] = "Error: no mouse detected!";
const char TEXT_ERROR_VIDEO_MODE[] = "Error: failed to init video mode";

void text_write_line(const char* text) {
    pc_stdout(text, strlen(text));
    pc_stdout("\n", 1);
}

void text_write_formatted(const char* format, const char* value) {
    char small[256];
    // snprintf answers the length the whole text would need even when it cuts it, so this one call
    // both fills small and tells whether 256 bytes were enough.
    int length = snprintf(small, sizeof small, format, value);
    // A negative answer is an encoding error, and nothing is written.
    if (length < 0) {
        return;
    }
    // 255 characters still fit, leaving room for the zero; a 300-character result goes on to the
    // heap buffer.
    if (static_cast<size_t>(length) < sizeof small) {
        pc_stdout(small, static_cast<size_t>(length));
        return;
    }
    // A long path: format again into a buffer of the right size, or write
    // the cut text when there is no memory for one.
    char* large = static_cast<char*>(malloc(static_cast<size_t>(length) + 1));
    if (!large) {
        // After a cut, small holds the first 255 characters and its zero, so the zero is left out.
        pc_stdout(small, sizeof small - 1);
        return;
    }
    // The same format and value give the same length again, so length+1 bytes hold the text whole.
    snprintf(large, static_cast<size_t>(length) + 1, format, value);
    pc_stdout(large, static_cast<size_t>(length));
    free(large);
}
