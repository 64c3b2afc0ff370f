// What the game must know of the system it is built for, on the emulated
// PC under Linux: the host's file names are the PC's file names.
//
// Each platform directory holds its own target.h; the build puts the chosen
// platform's directory on the include path, so the game code has no #if.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Separator between directories in a path.
constexpr char PATH_SEPARATOR = '/';
// Characters in the path buffer, its terminating zero included: the host's
// path limit rather than DOS's 128.
constexpr int16_t PATH_BUFFER_SIZE = 4096;
// Whether an argument beginning with '/' can be an absolute path rather
// than an option.
constexpr bool SLASH_MAY_START_PATH = true;

// The files the game reads and the new file of a save. The host may run
// other programs, and other copies of the game, beside this one.

// Opens the file at path for reading as data: a regular file only, and
// without waiting for a writer or a device (a FIFO, a device or a
// directory answers null, as a file that cannot be read).
FILE* target_open_data(const char* path);

// Bytes a new file's name may have beyond the name of the file it is made
// to replace.
constexpr size_t TARGET_NEW_NAME_EXTRA = 7;

// Creates an empty file for writing in the directory of path, under a name
// no other file has (two games saving at once each get their own), and
// writes that name into name (strlen(path) + TARGET_NEW_NAME_EXTRA + 1
// bytes). Answers null when it cannot.
FILE* target_create_beside(const char* path, char* name);

// Puts the complete file new_name in the place of path, in one step: anyone
// looking sees the old file or the new one. Answers 0, or nonzero when the
// old file stays (new_name is then left for the caller to remove).
int target_replace(const char* new_name, const char* path);
