// The saved game of the web page, kept in the browser's localStorage.
//
// The game writes its saved game into the page's in-memory file system,
// which is gone with the page. localStorage outlives a reload and is written
// at once (an asynchronous store can lose a save followed by a quick
// reload). A save is copied there before its new file takes the old one's
// place, so storage that refuses it (full, private mode) fails the save where
// the game sees it; what localStorage keeps is copied into the file system
// before the game starts.
#pragma once

#include <cstddef>
#include <cstdint>

// Larger than any saved game; a bigger file is not the game's and not kept.
inline constexpr size_t WEB_SAVE_MAX = 1024;

struct web_save {
    const char* path; // the saved game in the file system
    uint8_t bytes[WEB_SAVE_MAX];
};

// Writes what localStorage keeps (if anything) to path and remembers the
// path; before the game starts.
void web_save_restore(web_save* save, const char* path);

// For the machine's replacing_file hook: when new_name is about to become
// the saved game, copies it to localStorage. Answers false when it cannot be
// read or storage refuses it; the save then fails and localStorage keeps the
// earlier one. Files other than the saved game pass.
bool web_save_keep(web_save* save, const char* new_name, const char* path);
