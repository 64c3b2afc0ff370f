// The path buffer: the program's directory with a data file's name behind
// it, sized and separated as the target system wants.
#pragma once

#include <cstdint>

#include "target.h"

// Writes name into buffer from position start on (start
// 0..PATH_BUFFER_SIZE-1), cut so that no character lands at
// PATH_BUFFER_SIZE-2 or beyond, and ends it with a zero.
void path_append(char* buffer, int16_t start, const char* name);
