// The test DOS: sets up the vectors, the environment and the program
// segment prefix, loads the program and runs it; then answers its service
// calls (testdos_service) until it ends.
#include "testdos.h"
#include "testdos_files.h"
#include "testdos_input.h"
#include "testdos_out.h"

namespace {

// DOS error codes: 8 is not enough memory, 9 is a bad memory block.
constexpr uint16_t ERROR_NO_MEMORY = 8;
constexpr uint16_t ERROR_BAD_BLOCK = 9;
// The timer's 1,193,182 Hz divided by 120 gives about 9,943 interrupts per second.
constexpr uint16_t PIT_DIVISOR = 120; // about 10 kHz: a limit reset every 100 us

// The literal's own closing zero follows PROMPT's zero, so sizeof ENVIRONMENT copies the double
// zero that ends the strings.
const char ENVIRONMENT[] = "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\\0PROMPT=$P$G\0";

struct memory_state {
    uint16_t top;         // first segment past conventional memory
    uint16_t program_end; // first segment past the program's block
    uint16_t block;       // the one other block, 0 when free
    uint16_t block_size;
    uint32_t original_int0d;
};

memory_state memory;
bool cga_only = false;

// The vector table starts at linear 0 with 4 bytes per vector: the offset word, then the segment
// word.
uint32_t* vector(uint8_t number) {
    return reinterpret_cast<uint32_t*>(testdos_linear(number * 4u));
}

// This is a valid far pointer only while the entry's address is below 10000h, leaving the high
// (segment) word at 0.
uint32_t here(void (*entry)()) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry)); // segment 0
}

char hex(uint8_t nibble) {
    return static_cast<char>(nibble < 10 ? '0' + nibble : 'A' + nibble - 10);
}

void note_unknown(uint8_t vector_number, uint16_t ax) {
    // Indexes 18–19 hold the vector and 25–28 hold AX. For example, INT 21h with AX=4B00h gives
    // "unknown call: INT 21h AX=4B00h".
    char text[] = "unknown call: INT xxh AX=xxxxh";
    text[18] = hex(vector_number >> 4);
    text[19] = hex(vector_number & 15);
    for (int i = 0; i < 4; ++i) {
        text[25 + i] = hex(static_cast<uint8_t>((ax >> (12 - 4 * i)) & 15));
    }
    out_note(text);
}

void build_environment(const testdos_header* disk) {
    uint8_t* env = testdos_far(TESTDOS_ENV_SEGMENT, 0);
    memcpy(env, ENVIRONMENT, sizeof ENVIRONMENT); // with the empty string's zero
    uint8_t* at = env + sizeof ENVIRONMENT;
    // After the double zero comes a count word of 1 and the path. The path is copied as all 64
    // bytes, so it must end with a zero within them.
    at[0] = 1; // one string follows: the program's path
    at[1] = 0;
    memcpy(at + 2, disk->program_path, sizeof disk->program_path);
}

// In the prefix, the INT 20h bytes come at 0, the top of memory at 2, the environment segment at
// 2Ch, the tail length at 80h, and 127 tail bytes from 81h.
void build_psp(const testdos_header* disk) {
    uint8_t* psp = testdos_far(TESTDOS_PSP_SEGMENT, 0);
    memset(psp, 0, 0x100);
    psp[0] = 0xCD; // INT 20h
    psp[1] = 0x20;
    memcpy(psp + 2, &memory.top, 2);
    uint16_t env = TESTDOS_ENV_SEGMENT;
    memcpy(psp + 0x2C, &env, 2);
    psp[0x80] = disk->tail_length;
    memcpy(psp + 0x81, disk->tail, sizeof disk->tail - 1);
}

void set_vector(uint8_t number, uint32_t value) {
    if (number == 0x0D) {
        // The program's fault handler goes behind the counting entry; the
        // original vector comes back as it is.
        testdos_program_int0d = value;
        *vector(0x0D) = value == memory.original_int0d ? value : here(testdos_entry_0d);
        return;
    }
    *vector(number) = value;
}

uint32_t get_vector(uint8_t number) {
    // A program reading vector 0Dh gets back the handler it set, not the counting entry installed
    // in its place.
    if (number == 0x0D && *vector(0x0D) == here(testdos_entry_0d)) {
        return testdos_program_int0d;
    }
    return *vector(number);
}

// INT 21h 48h 49h 4Ah: the program's block and one more.
void memory_call(uint8_t function) {
    uint16_t wanted = static_cast<uint16_t>(testdos_frame.ebx);
    uint16_t free_start = memory.block != 0 ? memory.block + memory.block_size : memory.program_end;
    if (function == 0x48) {
        uint16_t largest = memory.block != 0 ? 0 : memory.top - free_start;
        if (wanted > largest) {
            testdos_set16(&testdos_frame.ebx, largest);
            testdos_fail(ERROR_NO_MEMORY);
            return;
        }
        memory.block = free_start;
        memory.block_size = wanted;
        testdos_set_ax(free_start);
    } else if (function == 0x49 && testdos_frame.es == memory.block && memory.block != 0) {
        memory.block = 0;
    } else if (function == 0x4A && testdos_frame.es == TESTDOS_PSP_SEGMENT) {
        // The PSP block may grow up to the extra block, or else up to the top.
        uint16_t limit = memory.block != 0 ? memory.block : memory.top;
        if (wanted > limit - TESTDOS_PSP_SEGMENT) {
            testdos_set16(&testdos_frame.ebx, limit - TESTDOS_PSP_SEGMENT);
            testdos_fail(ERROR_NO_MEMORY);
            return;
        }
        memory.program_end = TESTDOS_PSP_SEGMENT + wanted;
    } else {
        testdos_fail(ERROR_BAD_BLOCK);
        return;
    }
    testdos_succeed();
}

void print_string() {
    const uint8_t* text = testdos_far(testdos_frame.ds, static_cast<uint16_t>(testdos_frame.edx));
    size_t length = 0;
    // The text runs up to the '$' without it, at most FFFFh bytes.
    while (text[length] != '$' && length < 0xFFFF) {
        ++length;
    }
    out_record(TESTDOS_RECORD_STDOUT, text, length, nullptr, 0);
}

void dos_call() {
    uint8_t function = testdos_ah();
    // The input and file services get the first look at each call; the cases here handle what they
    // decline.
    if (input_dos_service() || files_service()) {
        return;
    }
    switch (function) {
    case 0x09:
        print_string();
        return;
    case 0x25:
        set_vector(testdos_al(), (static_cast<uint32_t>(testdos_frame.ds) << 16) |
                                     static_cast<uint16_t>(testdos_frame.edx));
        return;
    case 0x35: {
        uint32_t value = get_vector(testdos_al());
        testdos_frame.es = static_cast<uint16_t>(value >> 16);
        testdos_set16(&testdos_frame.ebx, static_cast<uint16_t>(value));
        return;
    }
    case 0x48:
    case 0x49:
    case 0x4A:
        memory_call(function);
        return;
    case 0x4C:
        out_finish(testdos_al());
    case 0x62:
        testdos_set16(&testdos_frame.ebx, TESTDOS_PSP_SEGMENT);
        return;
    default:
        note_unknown(0x21, testdos_ax());
        return;
    }
}

// INT 10h goes to the video BIOS, but for a machine without VGA: then the
// display combination call is not known and mode 13h cannot be set.
void video_call() {
    uint16_t ax = testdos_ax();
    // 93h is mode 13h with bit 7 set, which asks for the screen not to be cleared. Ignored calls
    // return with the registers unchanged.
    if (cga_only && (ax == 0x1A00 || ax == 0x0013 || ax == 0x0093)) {
        return;
    }
    testdos_bios10();
    // Only AH=00h mode sets need the cursor redrawn.
    if ((ax >> 8) == 0x00) {
        input_after_mode_set();
    }
}

} // namespace

extern "C" void testdos_start() {
    const testdos_header* disk = testdos_disk();
    if (memcmp(disk->magic, TESTDOS_MAGIC, sizeof TESTDOS_MAGIC) != 0) {
        out_note("the disk holds no test DOS header");
        out_finish(5);
    }
    cga_only = disk->cga_only != 0;
    testdos_reset_limits = disk->reset_limits;
    input_start(disk->start_hundredths);
    // The BIOS word at 40:13h gives memory in KB; × 64 turns it into paragraphs, so 640 KB gives
    // A000h.
    memory.top = static_cast<uint16_t>(*reinterpret_cast<uint16_t*>(testdos_far(0x40, 0x13)) * 64);
    memory.program_end = memory.top;
    // The original vectors 0Dh, 08h and 10h are saved before any of them is replaced.
    memory.original_int0d = *vector(0x0D);
    testdos_program_int0d = memory.original_int0d;
    testdos_old_int08 = *vector(0x08);
    testdos_old_int10 = *vector(0x10);

    const char* name = disk->program_path;
    // The file name is taken after the last backslash: C:\GAME\NINEGRID.COM gives NINEGRID.COM.
    for (const char* c = disk->program_path; *c != '\0'; ++c) {
        if (*c == '\\') {
            name = c + 1;
        }
    }
    const testdos_file* program = files_find(name);
    // The program is loaded at PSP:100h, so FF00h bytes fill the segment exactly.
    if (program == nullptr || program->size > 0xFF00) {
        out_note("the program is not on the disk");
        out_finish(5);
    }
    build_environment(disk);
    build_psp(disk);
    memcpy(testdos_far(TESTDOS_PSP_SEGMENT, 0x100), testdos_linear(program->address),
           program->size);

    *vector(0x10) = here(testdos_entry_10);
    *vector(0x20) = here(testdos_entry_20);
    *vector(0x21) = here(testdos_entry_21);
    *vector(0x23) = here(testdos_entry_23);
    *vector(0x24) = here(testdos_entry_24);
    *vector(0x2F) = here(testdos_entry_2f);
    *vector(0x33) = here(testdos_entry_33);
    // The timer is hooked and sped up only when resets come from the timer.
    if ((testdos_reset_limits & TESTDOS_RESET_FROM_TIMER) != 0) {
        *vector(0x08) = here(testdos_entry_08);
        testdos_outb(0x43, 0x36); // channel 0, both bytes, square wave
        testdos_outb(0x40, PIT_DIVISOR & 0xFF);
        testdos_outb(0x40, PIT_DIVISOR >> 8);
    }
    testdos_run(TESTDOS_PSP_SEGMENT);
}

extern "C" void testdos_service() {
    switch (testdos_frame.vector) {
    case 0x10:
        video_call();
        return;
    case 0x20:
        // INT 20h ends the run with status 0, as does INT 23h's default handler below.
        out_finish(0);
    case 0x21:
        dos_call();
        return;
    case 0x23:
        out_note("Ctrl+C: the default handler ends the program");
        out_finish(0);
    case 0x2F:
        input_multiplex();
        return;
    case 0x33:
        input_mouse();
        return;
    default:
        note_unknown(testdos_frame.vector, testdos_ax());
        return;
    }
}
