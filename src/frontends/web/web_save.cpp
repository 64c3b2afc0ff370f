// Copying the saved game between the file system and the page's storage.
#include "web_save.h"

#include <cstdio>
#include <cstring>
#include <emscripten/emscripten.h>

// The page keeps the bytes in localStorage as hexadecimal text. Load
// answers the number of bytes put into `bytes`, or -1 when nothing (or
// nothing readable) is kept; storage may be refused (private modes), and
// the game then plays without keeping its save.
EM_JS(int, web_storage_load, (uint8_t * bytes, int capacity),
      { return Module.ninegridPage.loadSave(HEAPU8.subarray(bytes, bytes + capacity)); });

EM_JS(void, web_storage_store, (const uint8_t* bytes, int size),
      { Module.ninegridPage.storeSave(HEAPU8.subarray(bytes, bytes + size)); });

namespace {

// Answers the file's size, or -1 when it cannot be read or is too large.
long read_file(const char* path, uint8_t* bytes) {
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        return -1;
    }
    size_t size = std::fread(bytes, 1, WEB_SAVE_MAX, file);
    bool whole = std::ferror(file) == 0 && std::fgetc(file) == EOF;
    std::fclose(file);
    return whole ? static_cast<long>(size) : -1;
}

} // namespace

void web_save_restore(web_save* save, const char* path) {
    save->path = path;
    int size = web_storage_load(save->bytes, static_cast<int>(WEB_SAVE_MAX));
    save->known = size >= 0;
    save->size = size >= 0 ? static_cast<size_t>(size) : 0;
    if (!save->known) {
        return;
    }
    FILE* file = std::fopen(path, "wb");
    if (file) {
        std::fwrite(save->bytes, 1, save->size, file);
        std::fclose(file);
    }
}

void web_save_sync(web_save* save) {
    uint8_t* now = save->file;
    long size = read_file(save->path, now);
    if (size < 0) {
        return; // no saved game yet, or not one of ours
    }
    auto length = static_cast<size_t>(size);
    if (save->known && length == save->size && std::memcmp(now, save->bytes, length) == 0) {
        return;
    }
    std::memcpy(save->bytes, now, length);
    save->size = length;
    save->known = true;
    web_storage_store(save->bytes, static_cast<int>(length));
}
