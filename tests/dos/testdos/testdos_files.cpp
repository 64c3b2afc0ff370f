// The RAM disk's handle calls.
#include "testdos_files.h"

#include "testdos.h"
#include "testdos_out.h"

namespace {

// 0 is never a file handle, so free_handle can return it for "none". Handles 1 and 2 are taken
// over by write as standard output and error.
constexpr uint16_t FIRST_HANDLE = 5; // 0..4: the standard devices
// Usable handles run from 5 to 19, so at most 15 files are open at once.
constexpr uint16_t HANDLE_COUNT = 20;

// DOS error codes, placed in AX with carry set by testdos_fail.
constexpr uint16_t ERROR_NOT_FOUND = 2;
constexpr uint16_t ERROR_TOO_MANY_OPEN = 4;
constexpr uint16_t ERROR_ACCESS_DENIED = 5;
constexpr uint16_t ERROR_BAD_HANDLE = 6;
constexpr uint16_t ERROR_FAIL_ON_INT24 = 0x53;

// INT 24h: AH bit 3 Fail, bit 4 Retry, bit 5 Ignore allowed; bits 1-2 the
// area (directory); AL the drive (C:); DI the error (drive not ready).
constexpr uint32_t CRITICAL_AX = 0x3C02;
constexpr uint32_t CRITICAL_NOT_READY = 0x0002;
constexpr uint8_t ANSWER_RETRY = 1;
constexpr uint8_t ANSWER_ABORT = 2;
// Each Retry answer calls the handler again, up to three calls in all. After the third the call
// fails even if the answer is still Retry.
constexpr int MAX_RETRIES = 3;

struct open_file {
    testdos_file* file; // null: the handle is free
    uint32_t position;
    // Set only for handles from a create (3Ch). It decides whether read or write is allowed on the
    // handle.
    bool writing;
};

open_file handles[HANDLE_COUNT];
// Linear address where the next created file begins. It moves on only when the file being written
// is closed.
uint32_t pool_next = TESTDOS_POOL_ADDRESS;
// The single file being written into the pool. While it is set, another create fails, because
// close has not yet advanced pool_next past its size.
testdos_file* pool_writer = nullptr;
// Counts every INT 24h call, each retry included, for files_critical_errors.
uint32_t critical_errors = 0;

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The file name a path ends with, upper case; false when it is no 8.3 name.
bool last_part(const char* path, char* name) {
    const char* start = path;
    for (const char* c = path; *c != '\0'; ++c) {
        // Everything up to the last backslash, slash or drive colon is dropped, so "C:NAME" gives
        // NAME. A path ending in a separator gives an empty name and false.
        if (*c == '\\' || *c == '/' || *c == ':') {
            start = c + 1;
        }
    }
    uint16_t length = 0;
    for (const char* c = start; *c != '\0'; ++c) {
        // Only the length is checked: at most TESTDOS_NAME_SIZE - 1 characters, leaving one byte
        // for the terminator.
        if (length + 1 >= TESTDOS_NAME_SIZE) {
            return false;
        }
        name[length++] = upper(*c);
    }
    name[length] = '\0';
    return length > 0;
}

// An exact, case-sensitive comparison. Lookups match because both the disk's names and last_part's
// results are upper case.
bool same(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

const char* frame_path(uint16_t segment, uint32_t offset) {
    // The offset is cut to 16 bits, as DX or DI is in real mode.
    return reinterpret_cast<const char*>(testdos_far(segment, static_cast<uint16_t>(offset)));
}

open_file* frame_handle() {
    uint16_t handle = static_cast<uint16_t>(testdos_frame.ebx);
    // Handles below 5, at or above 20, or not in use all count as bad.
    if (handle < FIRST_HANDLE || handle >= HANDLE_COUNT || handles[handle].file == nullptr) {
        return nullptr;
    }
    return &handles[handle];
}

uint16_t free_handle() {
    for (uint16_t h = FIRST_HANDLE; h < HANDLE_COUNT; ++h) {
        if (handles[h].file == nullptr) {
            return h;
        }
    }
    return 0;
}

// A file marked not ready: the critical error handler decides. Answers true
// when the call is to fail (Fail, or retries used up).
bool not_ready(const testdos_file* file) {
    if ((file->flags & TESTDOS_FILE_NOT_READY) == 0) {
        return false;
    }
    for (int attempt = 0; attempt < MAX_RETRIES; ++attempt) {
        ++critical_errors;
        // Only AL of the handler's result is taken as the answer.
        uint8_t answer = static_cast<uint8_t>(testdos_critical(CRITICAL_AX, CRITICAL_NOT_READY));
        if (answer == ANSWER_ABORT) {
            out_note("critical error answered Abort");
            // Abort hands the run over to out_finish with status 0.
            out_finish(0);
        }
        // Any answer other than Retry or Abort, Ignore included, stops the asking. Every path out
        // of the loop fails the call with 53h.
        if (answer != ANSWER_RETRY) {
            break;
        }
    }
    testdos_fail(ERROR_FAIL_ON_INT24);
    return true;
}

void open(bool create) {
    char name[TESTDOS_NAME_SIZE];
    // The free handle is found first but claimed only at the end, so every failure below leaves it
    // free.
    uint16_t handle = free_handle();
    if (!last_part(frame_path(testdos_frame.ds, testdos_frame.edx), name)) {
        testdos_fail(ERROR_NOT_FOUND);
        return;
    }
    // A bad name is reported before any shortage of handles. A create while another file is being
    // written fails as too many open files.
    if (handle == 0 || (create && pool_writer != nullptr)) {
        testdos_fail(ERROR_TOO_MANY_OPEN);
        return;
    }
    testdos_file* file = files_find(name);
    // Creating an existing name reuses its entry. Otherwise the first unused entry is taken, and
    // when none is free the create fails with access denied.
    if (create && file == nullptr) {
        testdos_header* disk = testdos_disk();
        for (uint16_t i = 0; i < TESTDOS_MAX_FILES && file == nullptr; ++i) {
            if ((disk->files[i].flags & TESTDOS_FILE_USED) == 0) {
                file = &disk->files[i];
                memcpy(file->name, name, TESTDOS_NAME_SIZE);
                file->flags = TESTDOS_FILE_USED;
            }
        }
    }
    if (file == nullptr) {
        testdos_fail(create ? ERROR_ACCESS_DENIED : ERROR_NOT_FOUND);
        return;
    }
    if (not_ready(file)) {
        return;
    }
    // For 3Dh, AL is the access mode, and any mode other than 0 (read) is refused.
    if (!create && testdos_al() != 0) {
        testdos_fail(ERROR_ACCESS_DENIED); // read-only opens only
        return;
    }
    // Every create, of a new file or an existing one, starts the file at pool_next with size 0, so
    // an existing file is truncated.
    if (create) {
        file->flags |= TESTDOS_FILE_WRITTEN;
        file->address = pool_next;
        file->size = 0;
        pool_writer = file;
    }
    handles[handle] = {file, 0, create};
    testdos_set_ax(handle);
    testdos_succeed();
}

void close(open_file* open) {
    if (open->file == pool_writer) {
        // The pool advances by the size rounded up to 16 bytes: a 100-byte file moves it by 112,
        // an empty file not at all.
        pool_next += (pool_writer->size + 15) & ~15u;
        pool_writer = nullptr;
    }
    open->file = nullptr;
    testdos_succeed();
}

void read(open_file* open) {
    // CX allows at most 65535 bytes. The count is cut to what is left, so at the end of the file
    // AX returns 0.
    uint32_t count = static_cast<uint16_t>(testdos_frame.ecx);
    uint32_t left = open->file->size - open->position;
    if (open->writing) {
        testdos_fail(ERROR_ACCESS_DENIED);
        return;
    }
    if (count > left) {
        count = left;
    }
    memcpy(testdos_far(testdos_frame.ds, static_cast<uint16_t>(testdos_frame.edx)),
           testdos_linear(open->file->address + open->position), count);
    open->position += count;
    testdos_set_ax(static_cast<uint16_t>(count));
    testdos_succeed();
}

void write(uint16_t handle, open_file* open) {
    uint32_t count = static_cast<uint16_t>(testdos_frame.ecx);
    const uint8_t* data = testdos_far(testdos_frame.ds, static_cast<uint16_t>(testdos_frame.edx));
    // Handles 1 and 2 go to the host as standard output before any table check, so they work
    // although they lie below FIRST_HANDLE.
    if (handle == 1 || handle == 2) {
        out_record(TESTDOS_RECORD_STDOUT, data, count, nullptr, 0);
    } else if (open == nullptr || !open->writing) {
        testdos_fail(open == nullptr ? ERROR_BAD_HANDLE : ERROR_ACCESS_DENIED);
        return;
    } else {
        // room is the space between the file's start and the pool's end. With room 1000, position
        // 900 and count 200, only 100 bytes are written and AX returns 100.
        uint32_t room = TESTDOS_POOL_ADDRESS + TESTDOS_POOL_BYTES - open->file->address;
        if (open->position + count > room) {
            count = open->position < room ? room - open->position : 0; // the disk is full
        }
        memcpy(testdos_linear(open->file->address + open->position), data, count);
        open->position += count;
        // Writing at or past the end grows the size; writing inside the file leaves the size as it
        // is.
        if (open->position > open->file->size) {
            open->file->size = open->position;
        }
    }
    testdos_set_ax(static_cast<uint16_t>(count));
    testdos_succeed();
}

void seek(open_file* open) {
    // CX:DX forms one 32-bit offset: CX 1 and DX 10h give 10010h.
    uint32_t offset = (static_cast<uint32_t>(static_cast<uint16_t>(testdos_frame.ecx)) << 16) |
                      static_cast<uint16_t>(testdos_frame.edx);
    uint32_t base = 0;
    // AL 1 counts from the current position, 2 from the end, and any other value from the start.
    if (testdos_al() == 1) {
        base = open->position;
    } else if (testdos_al() == 2) {
        base = open->file->size;
    }
    // Unsigned addition wraps, so FFFF:FFFF with AL 1 from position 10 lands on 9, which is how a
    // program seeks backwards.
    open->position = base + offset;
    testdos_set_ax(static_cast<uint16_t>(open->position));
    // The new position comes back in DX:AX.
    testdos_set16(&testdos_frame.edx, static_cast<uint16_t>(open->position >> 16));
    testdos_succeed();
}

testdos_file* frame_file(uint16_t segment, uint32_t offset) {
    char name[TESTDOS_NAME_SIZE];
    if (!last_part(frame_path(segment, offset), name)) {
        return nullptr;
    }
    return files_find(name);
}

void remove() {
    testdos_file* file = frame_file(testdos_frame.ds, testdos_frame.edx);
    if (file == nullptr) {
        testdos_fail(ERROR_NOT_FOUND);
        return;
    }
    // Clearing the flags frees the entry for a later create. The bytes the entry pointed to are
    // not reclaimed.
    file->flags = 0;
    testdos_succeed();
}

// As DOS: the new name must not be taken.
void rename() {
    testdos_file* file = frame_file(testdos_frame.ds, testdos_frame.edx);
    char name[TESTDOS_NAME_SIZE];
    // The new name is read from ES:DI.
    if (file == nullptr || !last_part(frame_path(testdos_frame.es, testdos_frame.edi), name)) {
        testdos_fail(ERROR_NOT_FOUND);
        return;
    }
    if (files_find(name) != nullptr) {
        testdos_fail(ERROR_ACCESS_DENIED);
        return;
    }
    memcpy(file->name, name, TESTDOS_NAME_SIZE);
    testdos_succeed();
}

} // namespace

testdos_file* files_find(const char* name) {
    testdos_header* disk = testdos_disk();
    for (uint16_t i = 0; i < TESTDOS_MAX_FILES; ++i) {
        // Entries without TESTDOS_FILE_USED are skipped, even if a name is still stored in them.
        if ((disk->files[i].flags & TESTDOS_FILE_USED) != 0 && same(disk->files[i].name, name)) {
            return &disk->files[i];
        }
    }
    return nullptr;
}

bool files_service() {
    uint16_t handle = static_cast<uint16_t>(testdos_frame.ebx);
    uint8_t function = testdos_ah();
    // 3Ch creates and 3Dh opens; 41h deletes and 56h renames. None of these four needs a handle.
    if (function == 0x3C || function == 0x3D) {
        open(function == 0x3C);
        return true;
    }
    if (function == 0x41 || function == 0x56) {
        function == 0x41 ? remove() : rename();
        return true;
    }
    // The calls left all need a handle: 3Eh close, 3Fh read, 40h write and 42h seek.
    if (function < 0x3E || function > 0x42) {
        return false;
    }
    open_file* open = frame_handle();
    // Write is dispatched before the handle check, so the device handles 1 and 2 reach it with
    // open null.
    if (function == 0x40) {
        write(handle, open);
    } else if (open == nullptr) {
        testdos_fail(ERROR_BAD_HANDLE);
    } else if (function == 0x3E) {
        close(open);
    } else if (function == 0x3F) {
        read(open);
    } else if (function == 0x42) {
        seek(open);
    } else {
        return false;
    }
    return true;
}

void files_dump_written() {
    testdos_header* disk = testdos_disk();
    for (uint16_t i = 0; i < TESTDOS_MAX_FILES; ++i) {
        const testdos_file& file = disk->files[i];
        // Only files created during the run and still present are sent. The name goes as the whole
        // TESTDOS_NAME_SIZE field.
        if ((file.flags & TESTDOS_FILE_USED) != 0 && (file.flags & TESTDOS_FILE_WRITTEN) != 0) {
            out_record(TESTDOS_RECORD_FILE, file.name, TESTDOS_NAME_SIZE,
                       testdos_linear(file.address), file.size);
        }
    }
}

uint32_t files_critical_errors() {
    return critical_errors;
}
