// Records on port E9h: Bochs writes each byte sent there to its standard
// output, where the host tool finds them by their magic byte and checks
// their sums.
#include "testdos_out.h"

#include "testdos.h"
#include "testdos_files.h"

#include "platform/pc.h"

namespace {

constexpr uint16_t E9_PORT = 0xE9;
constexpr uint16_t SHUTDOWN_PORT = 0x8900;

constexpr uint16_t DAC_READ_INDEX = 0x3C7;
constexpr uint16_t DAC_DATA = 0x3C9;
constexpr uint16_t ATTRIBUTE_INDEX = 0x3C0;
constexpr uint16_t ATTRIBUTE_READ = 0x3C1;
constexpr uint16_t INPUT_STATUS = 0x3DA;
constexpr uint8_t ATTRIBUTE_SHOW = 0x20; // palette address source: the display runs
constexpr uint8_t ATTRIBUTE_MODE_CONTROL = 0x10;
constexpr uint8_t ATTRIBUTE_COLOUR_SELECT = 0x14;

// Running 16-bit sum of every byte passed to send since the last record_begin. It wraps modulo
// 65536, and record_end writes it out as the record's trailer.
uint16_t sum;
void send(const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        sum = static_cast<uint16_t>(sum + bytes[i]);
        testdos_outb(E9_PORT, bytes[i]);
    }
}

// Scales a 6-bit DAC component to 8 bits by shifting it left by two and copying its top two bits
// into the low two. So 0 gives 0, 63 gives 255, and 32 gives 128 | 2 = 130.
uint8_t widen(uint8_t six_bits) {
    return static_cast<uint8_t>((six_bits << 2) | (six_bits >> 4));
}

// Reading 3DAh puts the index/data flip-flop into index state, so the next write to 3C0h selects a
// register. Bit 0x20 is ORed into every index write so the display keeps running. The final write
// leaves the controller in index state, with only that bit set.
uint8_t attribute(uint8_t index) {
    testdos_inb(INPUT_STATUS); // the flip-flop to "index"
    testdos_outb(ATTRIBUTE_INDEX, index | ATTRIBUTE_SHOW);
    uint8_t value = testdos_inb(ATTRIBUTE_READ);
    testdos_inb(INPUT_STATUS);
    testdos_outb(ATTRIBUTE_INDEX, ATTRIBUTE_SHOW);
    return value;
}

// After the read index is written, three reads of 3C9h return red, green and blue in turn. Each is
// masked to 6 bits, widened, and stored into rgb[0..2].
void read_dac(uint8_t index, uint8_t* rgb) {
    testdos_outb(DAC_READ_INDEX, index);
    for (int i = 0; i < 3; ++i) {
        rgb[i] = widen(testdos_inb(DAC_DATA) & 0x3F);
    }
}

// The header is six bytes: magic, type, and the 32-bit length in memory order. These bytes go
// straight to the port, and sum is reset only afterwards, so the checksum covers the body alone.
// length must equal the bytes sent before record_end.
void record_begin(uint8_t type, uint32_t length) {
    uint8_t start[6] = {TESTDOS_RECORD_MAGIC, type};
    memcpy(start + 2, &length, 4);
    for (uint8_t byte : start) {
        testdos_outb(E9_PORT, byte);
    }
    sum = 0;
}

// The trailer is the body's sum, low byte first.
void record_end() {
    uint16_t total = sum;
    testdos_outb(E9_PORT, static_cast<uint8_t>(total));
    testdos_outb(E9_PORT, static_cast<uint8_t>(total >> 8));
}

// Mode 04h: two bits a pixel, even lines at B800:0000, odd ones 2000h on;
// the colours are the attribute controller's first four entries and the
// DAC colours they select.
void send_cga(uint8_t* rgb) {
    const uint8_t* memory = testdos_far(0xB800, 0);
    uint8_t row[PC_SCREEN_WIDTH];
    for (int y = 0; y < PC_SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < PC_SCREEN_WIDTH; ++x) {
            // Example: y = 3, x = 10 reads byte 2000h + 80 + 2. Its pixel sits at shift 6 - 4 = 2,
            // so it is bits 3..2.
            uint8_t byte = memory[(y & 1) * 0x2000 + (y >> 1) * 80 + (x >> 2)];
            row[x] = static_cast<uint8_t>((byte >> (6 - 2 * (x & 3))) & 3);
        }
        send(row, sizeof row);
    }
    // If mode control bit 7 is clear, a palette entry's 6 bits are combined with colour select
    // bits 3..2 as DAC bits 7..6. Example: entry 15h with select 04h gives 55h. If bit 7 is set,
    // the entry's low 4 bits are combined with select bits 3..0 as DAC bits 7..4.
    bool four_bit = (attribute(ATTRIBUTE_MODE_CONTROL) & 0x80) == 0;
    uint8_t select = attribute(ATTRIBUTE_COLOUR_SELECT);
    // Only triples 0..3 are filled. The other 252 stay zero from out_shot's initialisation.
    for (uint8_t i = 0; i < 4; ++i) {
        uint8_t entry = attribute(i);
        uint8_t dac = four_bit ? static_cast<uint8_t>((entry & 0x3F) | ((select & 0x0C) << 4))
                               : static_cast<uint8_t>((entry & 0x0F) | ((select & 0x0F) << 4));
        read_dac(dac, rgb + i * 3);
    }
}

void send_vga(uint8_t* rgb) {
    send(testdos_far(0xA000, 0), PC_SCREEN_WIDTH * PC_SCREEN_HEIGHT);
    for (int i = 0; i < 256; ++i) {
        read_dac(static_cast<uint8_t>(i), rgb + i * 3);
    }
}

} // namespace

void out_record(uint8_t type, const void* head, size_t head_size, const void* body,
                size_t body_size) {
    // The length covers head and body only, not the six header bytes or the two checksum bytes.
    record_begin(type, static_cast<uint32_t>(head_size + body_size));
    send(head, head_size);
    send(body, body_size);
    record_end();
}

void out_note(const char* text) {
    size_t length = 0;
    // The terminator is neither counted nor sent.
    while (text[length] != '\0') {
        ++length;
    }
    out_record(TESTDOS_RECORD_NOTE, text, length, nullptr, 0);
}

void out_shot(const char* name) {
    uint8_t mode = testdos_video_mode();
    if (mode != 0x13 && mode != 0x04) {
        out_note("shot: the display is in a text mode");
        // out_finish never returns, so no shot record is started.
        out_finish(4);
    }
    uint8_t rgb[768] = {};
    // The declared length must match what both branches send. Both send 64000 index bytes
    // (send_cga as 200 rows of 320), then all 768 rgb bytes follow.
    record_begin(TESTDOS_RECORD_SHOT,
                 TESTDOS_SHOT_NAME_SIZE + PC_SCREEN_WIDTH * PC_SCREEN_HEIGHT + sizeof rgb);
    // The name is sent as a fixed TESTDOS_SHOT_NAME_SIZE bytes. name must therefore point to at
    // least that many readable bytes.
    send(name, TESTDOS_SHOT_NAME_SIZE);
    if (mode == 0x13) {
        send_vga(rgb);
    } else {
        send_cga(rgb);
    }
    send(rgb, sizeof rgb);
    record_end();
}

void out_finish(uint8_t status) {
    files_dump_written();
    testdos_exit exit{};
    exit.status = status;
    exit.video_mode = testdos_video_mode();
    exit.limit_faults = testdos_limit_faults;
    exit.limit_resets = testdos_limit_resets;
    exit.critical_errors = files_critical_errors();
    out_record(TESTDOS_RECORD_EXIT, &exit, sizeof exit, nullptr, 0);
    // The word "Shutdown" goes to port 8900h one character at a time.
    for (const char* c = "Shutdown"; *c != '\0'; ++c) {
        testdos_outb(SHUTDOWN_PORT, static_cast<uint8_t>(*c));
    }
    while (true) {
        // With interrupts disabled, hlt wakes only on a non-maskable interrupt. The loop halts
        // again each time, so this function never returns.
        asm volatile("cli\n\thlt");
    }
}
