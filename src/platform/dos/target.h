// What the game must know of the file system it runs on: DOS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Between directories in a path.
constexpr char PATH_SEPARATOR = '\\';
// Characters in the path buffer with its terminating zero: DOS's limit.
constexpr int16_t PATH_BUFFER_SIZE = 128;
// A slash starts an option, never a path.
constexpr bool SLASH_MAY_START_PATH = false;

// The files the game reads and the new file of a save; DOS runs one program
// at a time.

// Opens the file at path for reading as data: a file on a disk only (a
// character device such as CON answers null, as a file that cannot be
// read).
FILE* target_open_data(const char* path);

// Bytes a new file's name may have beyond the name of the file it is made
// to replace: none, the new file is the name with its last character
// replaced, which stays within an 8.3 name.
constexpr size_t TARGET_NEW_NAME_EXTRA = 0;

// Creates (or empties) the new file beside path for writing and writes its
// name into name (strlen(path) + 1 bytes). Answers null when it cannot.
FILE* target_create_beside(const char* path, char* name);

// Puts the complete file new_name in the place of path. DOS rename fails
// when the new name exists, so the old file goes first. Answers 0, or
// nonzero (new_name is then left for the caller to remove).
int target_replace(const char* new_name, const char* path);
