// What the game must know of the file system it runs on: DOS.
#pragma once

#include <cstdint>

// Between directories in a path.
constexpr char PATH_SEPARATOR = '\\';
// Characters in the path buffer with its terminating zero: DOS's limit.
constexpr int16_t PATH_BUFFER_SIZE = 128;
// DOS rename fails when the new name exists: the old file goes first.
constexpr bool RENAME_REPLACES = false;
// A slash starts an option, never a path.
constexpr bool SLASH_MAY_START_PATH = false;
