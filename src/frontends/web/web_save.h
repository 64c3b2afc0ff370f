// The saved game of the web page, kept in the browser's localStorage.
//
// The game writes its saved game into the page's in-memory file system,
// which is gone with the page. localStorage outlives a reload and is written
// at once (an asynchronous store can lose a save followed by a quick
// reload), so the file is copied there whenever it changed, and copied back
// into the file system before the game starts.
#pragma once

#include <cstddef>
#include <cstdint>

// Larger than any saved game; a bigger file is not the game's and not kept.
inline constexpr size_t WEB_SAVE_MAX = 1024;

struct web_save {
    const char* path; // the saved game in the file system
    bool known;       // `bytes` holds what localStorage keeps
    size_t size;
    uint8_t bytes[WEB_SAVE_MAX];
    uint8_t file[WEB_SAVE_MAX]; // the file as last read
};

// Writes what localStorage keeps (if anything) to path and remembers it;
// before the game starts.
void web_save_restore(web_save* save, const char* path);

// Copies the file at the remembered path to localStorage when it differs
// from what is kept there.
void web_save_sync(web_save* save);
