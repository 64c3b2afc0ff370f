// DOS services of the emulated PC: the time of day on the virtual clock,
// the PSP and environment block, the idle call and standard output in text
// mode; and the wrap of real-mode addresses.
#include "platform/pc.h"
#include "support/machine_power.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct time_of_day {
    int hour, minute, second, hundredths;
    // Hundredths since midnight: 13:45:07.89 gives ((825 * 60) + 7) * 100 + 89 = 4950789; a full
    // day is 8640000.
    int total() const { return ((hour * 60 + minute) * 60 + second) * 100 + hundredths; }
};

time_of_day read_time() {
    // AH=2Ch is the DOS get-time call; it returns hour:minute in CH:CL and second:hundredths in
    // DH:DL.
    pc_regs regs{0x2C00, 0, 0, 0};
    pc_int21(&regs);
    return {pc_high(regs.cx), pc_low(regs.cx), pc_high(regs.dx), pc_low(regs.dx)};
}

uint16_t word_at(const uint8_t* p) {
    // Little-endian 16-bit read, as the PC stores words.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

TEST(MachineClock, VirtualFirstReadIsExactThenSteps) {
    machine_test_host host;
    // 13:45:07.89
    machine_test_power_on(&host, machine_test_config(((13 * 60 + 45) * 60 + 7) * 100 + 89, 5));
    time_of_day first = read_time();
    EXPECT_EQ(first.hour, 13);
    EXPECT_EQ(first.minute, 45);
    EXPECT_EQ(first.second, 7);
    EXPECT_EQ(first.hundredths, 89);
    // Each read moves the virtual clock on by the step passed to machine_test_config, here 5.
    EXPECT_EQ(read_time().total(), first.total() + 5);
    EXPECT_EQ(read_time().total(), first.total() + 10);
}

TEST(MachineClock, VirtualMovesOnAtIdleAndAdvance) {
    machine_test_host host;
    host.idle_must_not_block = false;
    machine_test_power_on(&host, machine_test_config(1000, 3));
    // Two idle calls with a step of 3 take 1000 to 1006.
    for (int i = 0; i < 2; ++i) {
        pc_regs idle{0x1680, 0, 0, 0};
        pc_int2f(&idle);
    }
    EXPECT_EQ(read_time().total(), 1006);
    machine_clock_advance(1000); // one second
    // Advancing 1000 adds 100 hundredths, and the read's own step adds 3: 1006 + 3 + 100 = 1109.
    EXPECT_EQ(read_time().total(), 1009 + 100);
    machine_clock_advance(5); // half a hundredth adds up
    machine_clock_advance(5);
    // Two 5-unit advances make one hundredth, plus the step of 3: 1109 + 3 + 1.
    EXPECT_EQ(read_time().total(), 1112 + 1);
}

TEST(MachineClock, VirtualWrapsAtMidnight) {
    machine_test_host host;
    // 8639999 is 23:59:59.99; a step of 1 makes the next read wrap to 0.
    machine_test_power_on(&host, machine_test_config(8639999, 1));
    time_of_day last = read_time();
    EXPECT_EQ(last.hour, 23);
    EXPECT_EQ(last.minute, 59);
    EXPECT_EQ(last.second, 59);
    EXPECT_EQ(last.hundredths, 99);
    EXPECT_EQ(read_time().total(), 0);
}

TEST(MachineClock, RealClockGivesAValidTimeOfDay) {
    machine_test_host host;
    machine_test_power_on(&host, machine_default_config());
    time_of_day now = read_time();
    EXPECT_LT(now.hour, 24);
    EXPECT_LT(now.minute, 60);
    EXPECT_LT(now.second, 60);
    EXPECT_LT(now.hundredths, 100);
    machine_clock_advance(3600000); // no effect on a real clock
    time_of_day later = read_time();
    // Adding a full day before the modulo keeps the difference non-negative if midnight passes
    // between reads.
    int moved = (later.total() - now.total() + 8640000) % 8640000;
    EXPECT_LT(moved, 100 * 60); // not an hour on
}

// The environment block as a list of strings, the count word and the path
// (empty when the count is 0).
struct environment {
    std::vector<std::string> strings;
    uint16_t count;
    std::string path;
};

// AH=62h returns the PSP segment in BX; the word at PSP offset 2Ch is the environment segment.
environment read_environment() {
    pc_regs regs{0x6200, 0, 0, 0};
    pc_int21(&regs);
    const uint8_t* psp = pc_memory(regs.bx, 0);
    uint16_t env_segment = word_at(psp + 0x2C);
    const char* p = reinterpret_cast<const char*>(pc_memory(env_segment, 0));
    environment env;
    // Strings end at their NUL, and the list ends at an empty string.
    while (*p) {
        env.strings.emplace_back(p);
        p += std::strlen(p) + 1;
    }
    // Steps over the empty string's NUL to the count word that follows it.
    ++p;
    env.count = word_at(reinterpret_cast<const uint8_t*>(p));
    if (env.count > 0) {
        env.path = p + 2;
    }
    return env;
}

TEST(MachineDos, EnvironmentWithProgramPath) {
    machine_test_host host;
    machine_config config = machine_test_config();
    std::string path = "C:\\GAMES\\NINE\\PROGRAM.EXE";
    config.program_path = path.c_str();
    machine_test_power_on(&host, config);
    // Changing the string after power-on shows the machine kept its own copy of the path.
    path = "changed after power-on";
    environment env = read_environment();
    ASSERT_FALSE(env.strings.empty());
    for (const std::string& s : env.strings) {
        EXPECT_NE(s.find('='), std::string::npos) << s;
    }
    EXPECT_EQ(env.count, 1);
    EXPECT_EQ(env.path, "C:\\GAMES\\NINE\\PROGRAM.EXE");
}

TEST(MachineDos, EnvironmentWithoutProgramPath) {
    machine_test_host host;
    machine_test_power_on(&host, machine_test_config());
    environment env = read_environment();
    EXPECT_FALSE(env.strings.empty());
    EXPECT_EQ(env.count, 0);
}

TEST(MachineDos, EnvironmentTakesLongPaths) {
    machine_test_host host;
    machine_config config = machine_test_config();
    // 1 + 4094 + 2 = 4097 characters.
    std::string path = "/" + std::string(4094, 'd') + "/x";
    ASSERT_EQ(path.size(), 4097u);
    config.program_path = path.c_str();
    machine_test_power_on(&host, config);
    // One character over the room: left out rather than cut.
    environment env = read_environment();
    EXPECT_EQ(env.count, 0);
    // Removing one 'd' leaves 4096, which must fit whole.
    path.erase(1, 1); // 4096 characters fit
    config.program_path = path.c_str();
    machine_test_power_on(&host, config);
    env = read_environment();
    EXPECT_EQ(env.count, 1);
    EXPECT_EQ(env.path, path);
}

TEST(MachineDos, PspIsWhereDosPutsIt) {
    machine_test_host host;
    machine_test_power_on(&host, machine_test_config());
    pc_regs regs{0x6200, 0, 0, 0};
    pc_int21(&regs);
    const uint8_t* psp = pc_memory(regs.bx, 0);
    // The PSP starts with the bytes of INT 20h.
    EXPECT_EQ(psp[0], 0xCD); // INT 20h
    EXPECT_EQ(psp[1], 0x20);
    EXPECT_NE(word_at(psp + 0x2C), 0);
}

TEST(MachineDos, IdleCallReachesTheHost) {
    machine_test_host host;
    host.idle_must_not_block = false;
    machine_test_power_on(&host, machine_test_config());
    // AX=1680h on INT 2Fh asks to release the time slice; AL=0 reports that it was taken.
    pc_regs regs{0x1680, 0, 0, 0};
    pc_int2f(&regs);
    EXPECT_EQ(host.idle_calls, 1);
    EXPECT_EQ(pc_low(regs.ax), 0x00);
    // Without an idle hook nobody takes the time slice.
    machine_host none{};
    // Powered on with a host that has no hooks set, so AX comes back unchanged.
    machine_test_power_on(machine_test_config(), &none);
    regs = {0x1680, 0, 0, 0};
    pc_int2f(&regs);
    EXPECT_EQ(regs.ax, 0x1680);
}

TEST(MachineDos, TextModeOutputGoesToTheHost) {
    machine_test_host host;
    machine_test_power_on(&host, machine_test_config());
    pc_stdout("Hello,", 6);
    // Two writes reach the host joined in order, '%' and '\n' included.
    pc_stdout(" 100%\n", 6);
    EXPECT_EQ(host.stdout_text, "Hello, 100%\n");
    // Text memory is left alone.
    EXPECT_EQ(*pc_memory(0xB800, 0), ' ');
}

TEST(MachineMemory, SegmentAndOffsetMakeALinearAddress) {
    machine_test_host host;
    machine_test_power_on(&host, machine_test_config());
    // The linear address is segment * 16 + offset: A000:0010 and A001:0000 are both A0010h.
    EXPECT_EQ(pc_memory(0xA000, 0x0010), pc_memory(0xA001, 0x0000));
    // B8000h + 2000h = BA000h.
    EXPECT_EQ(pc_memory(0xB800, 0x2000), pc_memory(0xBA00, 0));
    EXPECT_EQ(pc_memory(0x0000, 1) - pc_memory(0, 0), 1);
    // F0000h + FFFFh is FFFFFh, the last byte of the first MiB.
    EXPECT_EQ(pc_memory(0xF000, 0xFFFF) - pc_memory(0, 0), 0xFFFFF);
    // Past the first MiB the address wraps, as on an 8086.
    EXPECT_EQ(pc_memory(0xFFFF, 0x0010), pc_memory(0, 0));
    // Power-on clears memory that a run left behind.
    *pc_memory(0x1000, 0) = 0x42;
    // Powering on again must zero the byte written above.
    machine_test_power_on(&host, machine_test_config());
    EXPECT_EQ(*pc_memory(0x1000, 0), 0);
}

} // namespace
