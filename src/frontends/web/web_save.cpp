// Copying the saved game between the file system and the page's storage.
#include "web_save.h"

#include <cstdio>
#include <cstring>
#include <emscripten/emscripten.h>

// The page keeps the bytes in localStorage as hexadecimal text. Load
// answers the number of bytes put into `bytes`, or -1 when nothing (or
// nothing readable) is kept; store answers whether storage took them
// (it may be full, or refused in a private mode).
EM_JS(int, web_storage_load, (uint8_t * bytes, int capacity),
      { return Module.ninegridPage.loadSave(HEAPU8.subarray(bytes, bytes + capacity)); });

EM_JS(int, web_storage_store, (const uint8_t* bytes, int size),
      { return Module.ninegridPage.storeSave(HEAPU8.subarray(bytes, bytes + size)) ? 1 : 0; });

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
    if (size < 0) {
        return;
    }
    FILE* file = std::fopen(path, "wb");
    if (file) {
        std::fwrite(save->bytes, 1, static_cast<size_t>(size), file);
        std::fclose(file);
    }
}

bool web_save_keep(web_save* save, const char* new_name, const char* path) {
    if (std::strcmp(path, save->path) != 0) {
        return true;
    }
    long size = read_file(new_name, save->bytes);
    return size >= 0 && web_storage_store(save->bytes, static_cast<int>(size)) != 0;
}
