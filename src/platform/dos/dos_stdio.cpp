// The part of <cstdio> the game uses, over DOS file handles (INT 21h
// 3Ch-42h, 56h), with a read buffer so that reading a picture byte by byte
// costs a DOS call per buffer, not per byte.
//
// Modes: "rb" opens for reading, "wb" creates or empties for writing;
// files are always binary on DOS as far as DOS is concerned. A critical
// error (drive not ready...) is answered Fail by the start-up code, so it
// comes back here as an ordinary failed call. The game's own file services
// of target.h (data files, the new file of a save) stand on these.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/dos/dos_bench.h"
#include "target.h"

namespace {

constexpr uint16_t READ_BUFFER_SIZE = 512;

// Our FILE: the game only ever holds pointers to it.
struct dos_file {
    uint16_t handle;
    bool writing;
    uint16_t buffered; // bytes in the read buffer
    uint16_t next;     // the next of them to hand out
    int32_t position;  // file position of buffer[0] (of the handle when empty)
    uint8_t buffer[READ_BUFFER_SIZE];
};

dos_file* as_dos(FILE* file) {
    return reinterpret_cast<dos_file*>(file);
}

bool failed(const dos_regs& regs) {
    return (regs.flags & DOS_CARRY) != 0;
}

// Reads up to count (at most 65,520) bytes into place; answers the number read.
uint16_t read_handle(uint16_t handle, void* place, uint16_t count) {
    dos_regs regs = dos_call_with(0x3F00, place, handle, count);
    return failed(regs) ? 0 : regs.ax;
}

// Moves the handle to the offset counted from whence; answers the new
// position, or -1.
int32_t seek_handle(uint16_t handle, int32_t offset, uint8_t whence) {
    uint32_t value = static_cast<uint32_t>(offset);
    dos_regs regs = {static_cast<uint16_t>(0x4200 | whence),
                     handle,
                     static_cast<uint16_t>(value >> 16),
                     static_cast<uint16_t>(value & 0xFFFF),
                     0,
                     0,
                     dos_segment,
                     dos_segment,
                     0};
    dos_int21(&regs);
    if (failed(regs)) {
        return -1;
    }
    return static_cast<int32_t>((static_cast<uint32_t>(regs.dx) << 16) | regs.ax);
}

bool refill(dos_file* file) {
    file->position += file->buffered;
    file->buffered = read_handle(file->handle, file->buffer, READ_BUFFER_SIZE);
    file->next = 0;
    return file->buffered > 0;
}

} // namespace

FILE* fopen(const char* path, const char* mode) {
    bool writing = mode[0] == 'w';
    if (!writing && mode[0] != 'r') {
        return nullptr;
    }
    dos_file* file = static_cast<dos_file*>(malloc(sizeof(dos_file)));
    if (file == nullptr) {
        return nullptr;
    }
    // 3Ch creates or empties (no attributes); 3D00h opens for reading.
    dos_regs regs = writing ? dos_call_with(0x3C00, path, 0, 0) : dos_call_with(0x3D00, path);
    if (failed(regs)) {
        free(file);
        return nullptr;
    }
    file->handle = regs.ax;
    file->writing = writing;
    file->buffered = 0;
    file->next = 0;
    file->position = 0;
    return reinterpret_cast<FILE*>(file);
}

int fclose(FILE* stream) {
    dos_file* file = as_dos(stream);
    dos_regs regs = {0x3E00, file->handle, 0, 0, 0, 0, dos_segment, dos_segment, 0};
    dos_int21(&regs);
    free(file);
    bench_file_closed();
    return failed(regs) ? EOF : 0;
}

int fgetc(FILE* stream) {
    dos_file* file = as_dos(stream);
    if (file->next == file->buffered && !refill(file)) {
        return EOF;
    }
    return file->buffer[file->next++];
}

size_t fread(void* place, size_t size, size_t count, FILE* stream) {
    dos_file* file = as_dos(stream);
    if (size == 0 || file->writing) {
        return 0;
    }
    uint8_t* out = static_cast<uint8_t*>(place);
    size_t wanted = size * count;
    size_t got = 0;
    while (got < wanted) {
        if (file->next == file->buffered && !refill(file)) {
            break;
        }
        size_t piece = file->buffered - file->next;
        if (piece > wanted - got) {
            piece = wanted - got;
        }
        memcpy(out + got, file->buffer + file->next, piece);
        file->next = static_cast<uint16_t>(file->next + piece);
        got += piece;
    }
    return got / size;
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
    dos_file* file = as_dos(stream);
    if (size == 0 || !file->writing) {
        return 0;
    }
    const uint8_t* in = static_cast<const uint8_t*>(data);
    size_t wanted = size * count;
    size_t written = 0;
    while (written < wanted) {
        size_t piece = wanted - written > 0xFFF0 ? 0xFFF0 : wanted - written;
        dos_regs regs =
            dos_call_with(0x4000, in + written, file->handle, static_cast<uint16_t>(piece));
        if (failed(regs)) {
            break;
        }
        written += regs.ax;
        file->position += regs.ax;
        if (regs.ax < piece) {
            break; // the disk is full
        }
    }
    return written / size;
}

int fseek(FILE* stream, long offset, int whence) {
    dos_file* file = as_dos(stream);
    if (whence == SEEK_CUR) {
        offset += file->position + file->next;
        whence = SEEK_SET;
    }
    int32_t at = seek_handle(file->handle, offset, static_cast<uint8_t>(whence));
    if (at < 0) {
        return -1;
    }
    file->position = at;
    file->buffered = 0;
    file->next = 0;
    return 0;
}

long ftell(FILE* stream) {
    dos_file* file = as_dos(stream);
    return file->position + file->next;
}

int remove(const char* path) noexcept {
    return failed(dos_call_with(0x4100, path)) ? -1 : 0;
}

int rename(const char* from, const char* to) noexcept {
    dos_far old_name = dos_address(from);
    dos_far new_name = dos_address(to);
    dos_regs regs = {0x5600,           0, 0, old_name.offset, 0, new_name.offset, old_name.segment,
                     new_name.segment, 0};
    dos_int21(&regs);
    return failed(regs) ? -1 : 0;
}

// IOCTL 4400h tells a device (bit 7 of DX) from a file on a disk: reading a
// device such as CON as data would wait for the keyboard.
FILE* target_open_data(const char* path) {
    FILE* file = fopen(path, "rb");
    if (file == nullptr) {
        return nullptr;
    }
    dos_regs regs = {0x4400, as_dos(file)->handle, 0, 0, 0, 0, dos_segment, dos_segment, 0};
    dos_int21(&regs);
    if (failed(regs) || (regs.dx & 0x80) != 0) {
        fclose(file);
        return nullptr;
    }
    return file;
}

// The path with its last character replaced by '~' ('_' if it is one
// already): the same directory, still an 8.3 name.
FILE* target_create_beside(const char* path, char* name) {
    size_t length = strlen(path);
    if (length == 0) {
        return nullptr;
    }
    memcpy(name, path, length + 1);
    name[length - 1] = name[length - 1] == '~' ? '_' : '~';
    return fopen(name, "wb");
}

int target_replace(const char* new_name, const char* path) {
    remove(path);
    return rename(new_name, path);
}
