// Start-up services: the command line, the random seed from the time of
// day, and the directory of the running program with the path buffer in
// which the data files' names are put behind it.
#pragma once

#include <cstdint>

#include "files/paths.h"

// Option flags answered by parse_options.
constexpr int16_t OPT_NO_DOUBLE_BUFFER = 1; // "/nodbuf"
constexpr int16_t OPT_CGA = 2;              // "/cga" (the game loop also sets it without VGA)
constexpr int16_t OPT_LEVEL_FILE = 4;       // a puzzle library path was given

// Reads arguments 1..argc-1. "/nodbuf" and "/cga" (exact
// case; each may repeat) set their flags; one other argument is the puzzle
// library path, whose pointer is stored in *library_path (left alone when
// there is none). Answers the flags (0..7), or -1 for a second path or any
// other argument beginning with a slash, the arguments after it unread. On
// Linux an argument beginning with a slash that names an existing file is an
// absolute path, not an option.
int16_t parse_options(int16_t argc, const char* const* argv, const char** library_path);

// The random seed: seconds since local midnight
// (0..86399) from the DOS time of day; hundredths are dropped.
uint32_t time_seed();

// Writes the directory of the running program, with its
// trailing separator, into buffer (PATH_BUFFER_SIZE characters) as a
// zero-terminated text and answers its length (0..PATH_BUFFER_SIZE-1). The
// program path comes from the DOS environment block; without one, or
// without a separator in it, the buffer is the empty text and the answer 0.
// A path too long for the buffer is cut before its directory is taken.
int16_t program_directory(char* buffer);
