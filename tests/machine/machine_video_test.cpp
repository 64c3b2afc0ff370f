// The emulated video adapter through the BIOS, ports and memory services:
// modes, memory layouts, the DAC, the default palettes, the retrace bit and
// what the display shows.
#include "platform/pc.h"
#include "support/machine_power.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

uint8_t get_mode() {
    // Function 0Fh returns the current mode in AL; the call needs AH set to 0Fh.
    pc_regs regs{0x0F00, 0x1234, 0, 0};
    pc_int10(&regs);
    return pc_low(regs.ax);
}

void set_mode(uint8_t mode) {
    pc_regs regs{pc_word(0x00, mode), 0, 0, 0};
    pc_int10(&regs);
}

void dac_write(uint8_t index, std::initializer_list<uint8_t> components) {
    // Port 3C8h sets the write index; each byte then sent to 3C9h is the next component, red,
    // green and blue in turn.
    pc_outb(0x3C8, index);
    for (uint8_t c : components) {
        pc_outb(0x3C9, c);
    }
}

std::array<uint8_t, 3> dac_read(uint8_t index) {
    // Port 3C7h sets the read index. The three reads of 3C9h run left to right, as a braced
    // initialiser guarantees, so they come back as red, green, blue.
    pc_outb(0x3C7, index);
    return {pc_inb(0x3C9), pc_inb(0x3C9), pc_inb(0x3C9)};
}

class MachineVideo : public ::testing::Test {
  protected:
    void SetUp() override { machine_test_power_on(&host, machine_test_config()); }
    machine_test_host host;
};

TEST_F(MachineVideo, PowersOnInTextModeThree) {
    EXPECT_EQ(machine_video_mode(), 0x03);
    pc_regs regs{0x0F00, 0xFFFF, 0, 0};
    pc_int10(&regs);
    EXPECT_EQ(pc_low(regs.ax), 0x03);
    EXPECT_EQ(pc_high(regs.ax), 80); // columns
    EXPECT_EQ(pc_high(regs.bx), 0);  // page
    uint8_t indices[64000];
    uint8_t rgb[768];
    std::memset(indices, 0xAB, sizeof indices);
    // In text mode machine_display answers false and leaves the index buffer alone, shown by the
    // 0xAB fill surviving.
    EXPECT_FALSE(machine_display(indices, rgb));
    EXPECT_EQ(indices[0], 0xAB);
}

TEST_F(MachineVideo, GraphicsModesAreSetAndReported) {
    struct Case {
        uint8_t mode;
        uint8_t columns;
    };
    // Modes 13h and 04h report 40 columns and 03h reports 80. Each set also asks the host's
    // display_mode hook, which records the modes in order.
    for (Case c : {Case{0x13, 40}, Case{0x04, 40}, Case{0x03, 80}}) {
        set_mode(c.mode);
        pc_regs regs{0x0F00, 0, 0, 0};
        pc_int10(&regs);
        EXPECT_EQ(pc_low(regs.ax), c.mode);
        EXPECT_EQ(pc_high(regs.ax), c.columns);
        EXPECT_EQ(machine_video_mode(), c.mode);
    }
    EXPECT_EQ(host.modes_asked, std::string("\x13\x04\x03", 3));
}

TEST_F(MachineVideo, UnknownModeIsIgnored) {
    set_mode(0x13);
    // 12h is not a supported mode, so the call changes nothing.
    set_mode(0x12);
    EXPECT_EQ(get_mode(), 0x13);
}

TEST_F(MachineVideo, DisplayModeHookRefusingLeavesTheOldMode) {
    // With the hook refusing, the mode stays 03h and memory at A000h is not cleared.
    host.accept_modes = false;
    uint8_t* vga = pc_memory(0xA000, 0);
    vga[100] = 7;
    set_mode(0x13);
    EXPECT_EQ(host.modes_asked, "\x13");
    EXPECT_EQ(get_mode(), 0x03);
    EXPECT_EQ(vga[100], 7); // nothing was cleared
}

TEST_F(MachineVideo, ModeSetClearsItsVideoMemory) {
    set_mode(0x13);
    uint8_t* vga = pc_memory(0xA000, 0);
    std::memset(vga, 0x5A, 64000);
    set_mode(0x13);
    for (size_t i = 0; i < 64000; ++i) {
        ASSERT_EQ(vga[i], 0) << i;
    }
    set_mode(0x04);
    uint8_t* cga = pc_memory(0xB800, 0);
    std::memset(cga, 0xFF, 0x4000);
    set_mode(0x04);
    for (size_t i = 0; i < 0x4000; ++i) {
        ASSERT_EQ(cga[i], 0) << i;
    }
}

TEST_F(MachineVideo, CgaPixelsAreInterlacedTwoBitsEachLeftmostHigh) {
    set_mode(0x04);
    uint8_t indices[64000];
    uint8_t rgb[768];
    struct Case {
        int x, y;
        uint16_t offset;
        uint8_t byte; // colour 2 at (x, y)
    };
    const Case cases[] = {
        {0, 0, 0x0000, 0x80},           {1, 0, 0x0000, 0x20},
        {2, 0, 0x0000, 0x08},           {3, 0, 0x0000, 0x02},
        {4, 0, 0x0001, 0x80},           {5, 3, 0x2000 + 80 + 1, 0x20},
        {0, 1, 0x2000, 0x80},           {0, 2, 80, 0x80},
        {319, 198, 99 * 80 + 79, 0x02}, {319, 199, 0x2000 + 99 * 80 + 79, 0x02},
    };
    for (const Case& c : cases) {
        set_mode(0x04);
        uint8_t* byte = pc_memory(0xB800, c.offset);
        *byte = c.byte;
        ASSERT_TRUE(machine_display(indices, rgb));
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                uint8_t expected = (x == c.x && y == c.y) ? 2 : 0;
                ASSERT_EQ(indices[y * 320 + x], expected) << c.x << "," << c.y;
            }
        }
    }
    // Bytes 8000..8191 and 16192..16383 hold no pixels.
    set_mode(0x04);
    // Each half holds 100 lines of 80 bytes, 8000 bytes, so the 192 bytes after each half are
    // never shown.
    std::memset(pc_memory(0xB800, 8000), 0xFF, 192);
    std::memset(pc_memory(0xB800, 16192), 0xFF, 192);
    ASSERT_TRUE(machine_display(indices, rgb));
    for (int i = 0; i < 64000; ++i) {
        ASSERT_EQ(indices[i], 0) << i;
    }
}

TEST_F(MachineVideo, CgaShowsBlackCyanMagentaWhite) {
    set_mode(0x04);
    uint8_t indices[64000];
    uint8_t rgb[768];
    // The 0x77 fill proves the first twelve bytes are written over: eight-bit RGB for colours 0 to
    // 3 of mode 04h.
    std::memset(rgb, 0x77, sizeof rgb);
    ASSERT_TRUE(machine_display(indices, rgb));
    const uint8_t expected[12] = {0, 0, 0, 0x55, 0xFF, 0xFF, 0xFF, 0x55, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(0, std::memcmp(rgb, expected, 12));
}

TEST_F(MachineVideo, VgaDisplayIsTheMemoryAndTheScaledDac) {
    set_mode(0x13);
    uint8_t* vga = pc_memory(0xA000, 0);
    vga[0] = 200;
    vga[63999] = 17;
    dac_write(200, {63, 32, 1});
    uint8_t indices[64000];
    uint8_t rgb[768];
    ASSERT_TRUE(machine_display(indices, rgb));
    EXPECT_EQ(indices[0], 200);
    EXPECT_EQ(indices[63999], 17);
    // rgb holds three bytes per index, so index 200 starts at byte 600. A six-bit value v becomes
    // v * 4 + v / 16: 63 gives 252 + 3, and 32 gives 128 + 2.
    EXPECT_EQ(rgb[600], 255); // 63 -> 255
    EXPECT_EQ(rgb[601], 130); // 32 -> 128 + 2
    EXPECT_EQ(rgb[602], 4);   // 1 -> 4
}

TEST_F(MachineVideo, DacIndexMovesOnAfterEachTriple) {
    set_mode(0x13);
    // Nine components fill entries 10, 11 and 12. The index moves on after each blue, so the write
    // index then reads 13.
    dac_write(10, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(dac_read(10), (std::array<uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(dac_read(11), (std::array<uint8_t, 3>{4, 5, 6}));
    EXPECT_EQ(dac_read(12), (std::array<uint8_t, 3>{7, 8, 9}));
    EXPECT_EQ(pc_inb(0x3C8), 13);
    // Past 255 the index wraps to 0.
    dac_write(255, {10, 11, 12, 13, 14, 15});
    EXPECT_EQ(dac_read(255), (std::array<uint8_t, 3>{10, 11, 12}));
    EXPECT_EQ(dac_read(0), (std::array<uint8_t, 3>{13, 14, 15}));
}

TEST_F(MachineVideo, DacKeepsSixBitsAndTakesAColourWhenBlueArrives) {
    set_mode(0x13);
    // Only the low six bits are kept: 0xFF becomes 0x3F, 0x40 becomes 0 and 0xC1 becomes 1.
    dac_write(20, {0xFF, 0x40, 0xC1});
    EXPECT_EQ(dac_read(20), (std::array<uint8_t, 3>{0x3F, 0x00, 0x01}));
    auto before = dac_read(21);
    // Two components without a blue leave entry 21 as it was.
    dac_write(21, {5, 6}); // no blue yet
    EXPECT_EQ(dac_read(21), before);
    // A new index starts a new triple.
    dac_write(22, {1, 2, 3});
    EXPECT_EQ(dac_read(21), before);
    EXPECT_EQ(dac_read(22), (std::array<uint8_t, 3>{1, 2, 3}));
}

TEST_F(MachineVideo, ModeSetLoadsTheDefaultPalette) {
    set_mode(0x13);
    dac_write(1, {9, 9, 9});
    // The second mode set overwrites the 9, 9, 9 written into entry 1 with the default palette.
    set_mode(0x13);
    // The sixteen standard colours.
    const uint8_t standard[16][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
        {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    };
    for (int i = 0; i < 16; ++i) {
        auto c = dac_read(static_cast<uint8_t>(i));
        EXPECT_EQ(c, (std::array<uint8_t, 3>{standard[i][0], standard[i][1], standard[i][2]}))
            << "colour " << i;
    }
    // Greys from black to white, each lighter than the one before.
    int previous = -1;
    // Entries 16 to 31 must be greys that grow strictly lighter, from 0 to 63.
    for (int i = 16; i < 32; ++i) {
        auto c = dac_read(static_cast<uint8_t>(i));
        EXPECT_EQ(c[0], c[1]);
        EXPECT_EQ(c[1], c[2]);
        EXPECT_GT(c[0], previous);
        previous = c[0];
    }
    EXPECT_EQ(dac_read(16)[0], 0);
    EXPECT_EQ(dac_read(31)[0], 63);
    // The hue rings: pure blue, magenta, red, yellow, green, cyan at full
    // strength; then paler and darker rings; black at the end.
    EXPECT_EQ(dac_read(32), (std::array<uint8_t, 3>{0, 0, 63}));
    EXPECT_EQ(dac_read(36), (std::array<uint8_t, 3>{63, 0, 63}));
    EXPECT_EQ(dac_read(40), (std::array<uint8_t, 3>{63, 0, 0}));
    EXPECT_EQ(dac_read(44), (std::array<uint8_t, 3>{63, 63, 0}));
    EXPECT_EQ(dac_read(48), (std::array<uint8_t, 3>{0, 63, 0}));
    EXPECT_EQ(dac_read(52), (std::array<uint8_t, 3>{0, 63, 63}));
    EXPECT_EQ(dac_read(34), (std::array<uint8_t, 3>{31, 0, 63}));
    EXPECT_EQ(dac_read(56), (std::array<uint8_t, 3>{31, 31, 63}));
    EXPECT_EQ(dac_read(80), (std::array<uint8_t, 3>{45, 45, 63}));
    EXPECT_EQ(dac_read(104), (std::array<uint8_t, 3>{0, 0, 28}));
    EXPECT_EQ(dac_read(176), (std::array<uint8_t, 3>{0, 0, 16}));
    EXPECT_EQ(dac_read(247), (std::array<uint8_t, 3>{11, 12, 16}));
    for (int i = 248; i < 256; ++i) {
        EXPECT_EQ(dac_read(static_cast<uint8_t>(i)), (std::array<uint8_t, 3>{0, 0, 0}));
    }
}

TEST_F(MachineVideo, DisplayCombinationAnswersAsVga) {
    // Function 1Ah must answer 1Ah in AL and 08h in BL; BX starts at FFFFh so an unwritten BL
    // shows.
    pc_regs regs{0x1A00, 0xFFFF, 0, 0};
    pc_int10(&regs);
    EXPECT_EQ(pc_low(regs.ax), 0x1A);
    EXPECT_EQ(pc_low(regs.bx), 0x08);
}

TEST(MachineVideoNoVga, NoDisplayCombinationNoModeThirteenNoDac) {
    machine_test_host host;
    machine_config config = machine_test_config();
    // VGA is turned off before power on, so the fixture's configuration cannot be used.
    config.has_vga = false;
    machine_test_power_on(&host, config);
    pc_regs regs{0x1A00, 0x1234, 0, 0};
    pc_int10(&regs);
    // Without VGA, function 1Ah leaves AX and BX as passed, mode 13h is refused, and mode 04h
    // still works.
    EXPECT_EQ(regs.ax, 0x1A00);
    EXPECT_EQ(regs.bx, 0x1234);
    set_mode(0x13);
    EXPECT_EQ(get_mode(), 0x03);
    set_mode(0x04);
    EXPECT_EQ(get_mode(), 0x04);
}

TEST_F(MachineVideo, VirtualRetraceWaitEndsAtOnce) {
    // A wait for the start of a retrace: until the bit is clear, then until
    // it is set.
    for (int wait = 0; wait < 3; ++wait) {
        int reads = 0;
        // The first loop waits out a retrace in progress and the second waits for the bit to come
        // on. With the virtual clock this takes at most three reads, and the bound of 10 fails the
        // test instead of spinning.
        while (pc_inb(0x3DA) & 0x08) {
            ASSERT_LT(++reads, 10);
        }
        while (!(pc_inb(0x3DA) & 0x08)) {
            ASSERT_LT(++reads, 10);
        }
        EXPECT_LE(reads, 3);
    }
}

TEST(MachineVideoRealClock, RetraceWaitMakesOnlyAFewReads) {
    machine_test_host host;
    // The default configuration runs the real clock, so a wait may take up to four reads and the
    // loops allow up to 100.
    machine_config config = machine_default_config();
    machine_test_power_on(&host, config);
    for (int wait = 0; wait < 3; ++wait) {
        int reads = 0;
        while (pc_inb(0x3DA) & 0x08) {
            ASSERT_LT(++reads, 100);
        }
        while (!(pc_inb(0x3DA) & 0x08)) {
            ASSERT_LT(++reads, 100);
        }
        EXPECT_LE(reads, 4);
    }
}

// A host whose thread must not block gets every wait of the real clock
// through its sleep hook, and each sleep ends no later than the next frame.
TEST(MachineVideoRealClock, RetraceWaitSleepsThroughTheHost) {
    // Counts the sleeps and keeps the longest one asked for, then really sleeps so the real clock
    // moves on.
    struct sleeps {
        int calls = 0;
        uint32_t longest_us = 0;
    } seen;
    machine_host host{};
    host.context = &seen;
    host.sleep = [](void* context, uint32_t microseconds) {
        auto* self = static_cast<sleeps*>(context);
        ++self->calls;
        self->longest_us = std::max(self->longest_us, microseconds);
        timespec pause{0, static_cast<long>(microseconds) * 1000};
        nanosleep(&pause, nullptr);
    };
    machine_config config = machine_default_config();
    // Powered on with this bare host rather than machine_test_host, so the only hook set is sleep.
    machine_power_on(&config, &host);
    for (int wait = 0; wait < 3; ++wait) {
        while (pc_inb(0x3DA) & 0x08) {
        }
        while (!(pc_inb(0x3DA) & 0x08)) {
        }
    }
    EXPECT_GE(seen.calls, 3);
    // No sleep may be longer than one frame at 70 frames a second: 1000000 / 70 is 14285 in
    // integer arithmetic, plus 1.
    EXPECT_LE(seen.longest_us, 1000000u / 70 + 1);
}

} // namespace
