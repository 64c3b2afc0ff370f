// The test DOS's disk: what the host tool (testdos_host.cpp) writes behind
// the boot sector and the test DOS, and the test DOS reads back in memory.
//
// Shared by both sides, so plain records of fixed-width fields only: the
// test DOS is built by g++ -m16, the host tool for the host, both little
// endian.
#pragma once

#include <cstdint>

// Where the boot sector puts the disk: linear 10000h on.
constexpr uint32_t TESTDOS_DISK_ADDRESS = 0x10000;
// The disk image itself holds at most this much (the program's files, the
// script); files the program writes go to the pool after it.
constexpr uint32_t TESTDOS_DISK_BYTES = 0x30000;
constexpr uint32_t TESTDOS_POOL_ADDRESS = TESTDOS_DISK_ADDRESS + TESTDOS_DISK_BYTES;
constexpr uint32_t TESTDOS_POOL_BYTES = 0x8000;
// The environment block, then the program segment prefix.
constexpr uint16_t TESTDOS_ENV_SEGMENT = 0x4800;
constexpr uint16_t TESTDOS_PSP_SEGMENT = 0x4900;
static_assert(TESTDOS_POOL_ADDRESS + TESTDOS_POOL_BYTES <= TESTDOS_ENV_SEGMENT * 16u);

// The boot sector's word at this offset is the disk's length in sectors.
constexpr uint32_t TESTDOS_BOOT_DISK_SECTORS = 508;

constexpr char TESTDOS_MAGIC[8] = {'N', 'G', 'T', 'D', 'O', 'S', '1', '\0'};
constexpr uint16_t TESTDOS_MAX_FILES = 16;
constexpr uint16_t TESTDOS_NAME_SIZE = 13; // 8.3 and its zero
constexpr uint16_t TESTDOS_SHOT_NAME_SIZE = 48;

// Limit resets: bits of testdos_header::reset_limits.
constexpr uint8_t TESTDOS_RESET_AFTER_CALLS = 1;
constexpr uint8_t TESTDOS_RESET_FROM_TIMER = 2;

// testdos_file::flags
constexpr uint8_t TESTDOS_FILE_USED = 1;
constexpr uint8_t TESTDOS_FILE_NOT_READY = 2; // opening it raises a critical error
constexpr uint8_t TESTDOS_FILE_WRITTEN = 4;   // written by the program: dumped at the end

// The runner's script inputs, and two of the test DOS's own.
enum testdos_input_kind : uint8_t {
    TESTDOS_KEY = 0,
    TESTDOS_CLICK = 1,
    TESTDOS_PRESS = 2,
    TESTDOS_RELEASE = 3,
    TESTDOS_MOVE = 4,
    TESTDOS_WAIT = 5,
    TESTDOS_SHOT = 6,
    TESTDOS_PAUSESHOT = 7,
    TESTDOS_CTRL_BREAK = 8, // Ctrl+C is a key: character 03h
};

struct testdos_input {
    uint8_t kind;
    uint8_t character;
    uint8_t scan_code;
    uint8_t button; // 0 left, 1 right
    uint16_t x;     // pixel 0..319
    uint16_t y;
    uint32_t milliseconds;
    char shot[TESTDOS_SHOT_NAME_SIZE]; // the PNG's name in the output folder
};

struct testdos_step {
    uint16_t first_input;
    uint16_t input_count;
};

struct testdos_file {
    char name[TESTDOS_NAME_SIZE]; // upper case
    uint8_t flags;
    uint16_t reserved;
    uint32_t address; // linear
    uint32_t size;
};

struct testdos_header {
    char magic[8];
    uint32_t start_hundredths;
    uint8_t cga_only;
    uint8_t reset_limits;
    uint8_t tail_length;
    uint8_t reserved;
    char tail[128];         // the command tail as DOS keeps it: " /CGA" and a CR
    char program_path[64];  // the environment's program path, C:\GAME\NINEGRID.COM
    uint32_t steps_offset;  // from the header: testdos_step[step_count]
    uint32_t inputs_offset; // testdos_input[]
    uint16_t step_count;
    uint16_t file_count;
    testdos_file files[TESTDOS_MAX_FILES];
};

// Records on port E9h, read back by the host tool: a magic byte, the type,
// a 32-bit length, that many bytes, and a 16-bit sum of them.
constexpr uint8_t TESTDOS_RECORD_MAGIC = 0xA5;
enum testdos_record_type : uint8_t {
    TESTDOS_RECORD_STDOUT = 'O', // bytes written to handle 1
    TESTDOS_RECORD_SHOT = 'S',   // name (48 bytes), 64000 indices, 768 RGB
    TESTDOS_RECORD_FILE = 'F',   // name (13 bytes), the bytes
    TESTDOS_RECORD_NOTE = 'N',   // a line for the log
    TESTDOS_RECORD_EXIT = 'X',   // status, video mode, counts (testdos_exit)
};

struct testdos_exit {
    uint8_t status;
    uint8_t video_mode;
    uint16_t reserved;
    uint32_t limit_faults; // faults the program's handler repaired
    uint32_t limit_resets; // resets the test DOS made
    uint32_t critical_errors;
};
