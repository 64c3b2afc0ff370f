// Reading puzzle files (libraries of 41-byte records, or text with one
// puzzle a line) and writing outputs so that a failure leaves no partial
// file behind.
#pragma once

#include "grid.h"

#include <string>
#include <vector>

namespace lev {

// True for names ending in ".lev" (any case): those are libraries, every
// other file is text.
bool is_library_path(const std::string& path);

// Reads every puzzle of a library or text file. On failure returns false
// with a one-line message in *error (naming the file, and the line for a
// bad text line) and leaves *out empty. An empty file is an error.
bool read_puzzles(const std::string& path, std::vector<grid>* out, std::string* error);

// Library bytes, or text lines ('.' for empty, each ending in '\n').
std::string library_bytes(const std::vector<grid>& puzzles);
std::string text_lines(const std::vector<grid>& puzzles);

// Writes bytes to a temporary file beside path and renames it over path.
bool write_file_atomically(const std::string& path, const std::string& bytes, std::string* error);

} // namespace lev
