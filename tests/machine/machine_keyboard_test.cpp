// The keyboard buffer through DOS console input: characters, extended keys
// in two calls, the status call, flushing, a full buffer and waiting.
#include "platform/pc.h"
#include "support/machine_power.h"

#include <gtest/gtest.h>

namespace {

uint8_t console_input() {
    pc_regs regs{0x0800, 0, 0, 0};
    pc_int21(&regs);
    EXPECT_EQ(pc_high(regs.ax), 0x08);
    return pc_low(regs.ax);
}

uint8_t input_status() {
    pc_regs regs{0x0B00, 0, 0, 0};
    pc_int21(&regs);
    return pc_low(regs.ax);
}

class MachineKeyboard : public ::testing::Test {
  protected:
    void SetUp() override { machine_test_power_on(&host, machine_test_config()); }
    machine_test_host host;
};

TEST_F(MachineKeyboard, OrdinaryAndExtendedKeysInOrder) {
    ASSERT_TRUE(machine_key_push('a', 0x1E));
    ASSERT_TRUE(machine_key_push(0, 0x3B)); // F1
    ASSERT_TRUE(machine_key_push(27, 0x01));
    EXPECT_EQ(machine_key_count(), 3u);
    EXPECT_EQ(console_input(), 'a');
    EXPECT_EQ(console_input(), 0);
    // The scan code is still to come: status says so, the buffer has one key.
    EXPECT_EQ(input_status(), 0xFF);
    EXPECT_EQ(machine_key_count(), 1u);
    EXPECT_EQ(console_input(), 0x3B);
    EXPECT_EQ(console_input(), 27);
    EXPECT_EQ(input_status(), 0x00);
    EXPECT_EQ(host.idle_calls, 0);
}

TEST_F(MachineKeyboard, StatusAnswersWithoutWaiting) {
    EXPECT_EQ(input_status(), 0x00);
    machine_key_push('x', 0x2D);
    EXPECT_EQ(input_status(), 0xFF);
    EXPECT_EQ(input_status(), 0xFF); // status does not take the key
    EXPECT_EQ(machine_key_count(), 1u);
    EXPECT_EQ(host.idle_calls, 0);
}

TEST_F(MachineKeyboard, BufferHoldsFifteenKeys) {
    for (int i = 0; i < 15; ++i) {
        EXPECT_TRUE(machine_key_push(static_cast<uint8_t>('a' + i), 0)) << i;
    }
    EXPECT_FALSE(machine_key_push('z', 0));
    EXPECT_EQ(machine_key_count(), 15u);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(console_input(), 'a' + i);
    }
    // The ring goes round: room again for fifteen.
    for (int i = 0; i < 15; ++i) {
        EXPECT_TRUE(machine_key_push('0', 0)) << i;
    }
    EXPECT_FALSE(machine_key_push('1', 0));
}

TEST_F(MachineKeyboard, FlushEmptiesTheBufferAndAPendingScanCode) {
    machine_key_push(0, 0x3F);
    machine_key_push('q', 0x10);
    EXPECT_EQ(console_input(), 0); // the scan code of F5 is pending
    pc_regs regs{0x0C00, 0, 0, 0};
    pc_int21(&regs);
    EXPECT_EQ(machine_key_count(), 0u);
    EXPECT_EQ(input_status(), 0x00);
    EXPECT_EQ(host.idle_calls, 0);
}

TEST_F(MachineKeyboard, FlushThenReadWaitsForTheNextKey) {
    machine_key_push('o', 0x18); // typed before: dropped
    host.keys_on_idle.push_back({'k', 0x25});
    pc_regs regs{0x0C08, 0, 0, 0};
    pc_int21(&regs);
    EXPECT_EQ(pc_low(regs.ax), 'k');
    EXPECT_EQ(host.idle_calls, 1);
}

TEST_F(MachineKeyboard, InputWaitsThroughIdleUntilAKeyComes) {
    host.keys_on_idle.push_back({0, 0x41}); // pushed on the first idle call: F7
    EXPECT_EQ(console_input(), 0);
    EXPECT_EQ(host.idle_calls, 1);
    EXPECT_EQ(console_input(), 0x41); // no wait for the second half
    EXPECT_EQ(host.idle_calls, 1);
}

TEST_F(MachineKeyboard, PowerOnStartsEmpty) {
    machine_key_push('a', 0x1E);
    machine_test_power_on(&host, machine_test_config());
    EXPECT_EQ(machine_key_count(), 0u);
    EXPECT_EQ(input_status(), 0x00);
}

} // namespace
