// What the game must know of the system it is built for, on the emulated
// PC under Linux: the host's file names are the PC's file names.
//
// Each platform directory holds its own target.h; the build puts the chosen
// platform's directory on the include path, so the game code has no #if.
#pragma once

#include <cstdint>

// Separator between directories in a path.
constexpr char PATH_SEPARATOR = '/';
// Characters in the path buffer, its terminating zero included: the host's
// path limit rather than DOS's 128.
constexpr int16_t PATH_BUFFER_SIZE = 4096;
// Whether rename() replaces an existing target (DOS's fails instead).
constexpr bool RENAME_REPLACES = true;
// Whether an argument beginning with '/' can be an absolute path rather
// than an option.
constexpr bool SLASH_MAY_START_PATH = true;
