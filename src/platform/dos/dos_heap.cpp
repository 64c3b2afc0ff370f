// malloc, calloc and free over the DOS block that the start-up code took
// for the heap: first fit in a list of blocks laid end to end, each with a
// header; neighbouring free blocks are joined when one is freed. The game
// allocates a handful of blocks (the off-screen buffer, a picture, a
// palette, a few names), so a walk of the list is short.
#include <cstdlib>
#include <cstring>

#include "platform/dos/dos.h"

namespace {

struct block_header {
    uint32_t size; // bytes behind the header
    uint32_t used; // 1 when handed out
};

constexpr uint32_t ALIGNMENT = 8;

block_header* first_block = nullptr;
uint8_t* heap_end = nullptr;

block_header* next_block(block_header* block) {
    return reinterpret_cast<block_header*>(reinterpret_cast<uint8_t*>(block + 1) + block->size);
}

bool heap_ready() {
    if (first_block == nullptr && dos_heap_paragraphs > 0) {
        first_block = reinterpret_cast<block_header*>(dos_pointer(dos_heap_segment, 0));
        heap_end = reinterpret_cast<uint8_t*>(first_block) +
                   static_cast<uint32_t>(dos_heap_paragraphs) * 16;
        first_block->size =
            static_cast<uint32_t>(heap_end - reinterpret_cast<uint8_t*>(first_block + 1));
        first_block->used = 0;
    }
    return first_block != nullptr;
}

// Joins the free blocks that follow a free block into it.
void join_free(block_header* block) {
    while (true) {
        block_header* next = next_block(block);
        if (reinterpret_cast<uint8_t*>(next) >= heap_end || next->used) {
            return;
        }
        block->size += sizeof(block_header) + next->size;
    }
}

} // namespace

void* malloc(size_t size) noexcept {
    if (!heap_ready() || size > 0xFFFFF) {
        return nullptr;
    }
    uint32_t wanted = (static_cast<uint32_t>(size) + ALIGNMENT - 1) & ~(ALIGNMENT - 1);
    for (block_header* block = first_block; reinterpret_cast<uint8_t*>(block) < heap_end;
         block = next_block(block)) {
        if (block->used) {
            continue;
        }
        join_free(block);
        if (block->size < wanted) {
            continue;
        }
        // Split when the rest can hold a header and something behind it.
        if (block->size >= wanted + sizeof(block_header) + ALIGNMENT) {
            block_header* rest =
                reinterpret_cast<block_header*>(reinterpret_cast<uint8_t*>(block + 1) + wanted);
            rest->size = block->size - wanted - sizeof(block_header);
            rest->used = 0;
            block->size = wanted;
        }
        block->used = 1;
        return block + 1;
    }
    return nullptr;
}

void* calloc(size_t count, size_t size) noexcept {
    if (size != 0 && count > 0xFFFFF / size) {
        return nullptr;
    }
    void* memory = malloc(count * size);
    if (memory != nullptr) {
        memset(memory, 0, count * size);
    }
    return memory;
}

void free(void* memory) noexcept {
    if (memory == nullptr) {
        return;
    }
    block_header* block = static_cast<block_header*>(memory) - 1;
    block->used = 0;
    join_free(block);
}
