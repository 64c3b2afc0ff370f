// Key codes from the DOS console: ordinary keys, extended keys taken whole,
// polling without waiting, and the flush.
#include "input/keyboard.h"

#include <gtest/gtest.h>

#include "platform/machine/machine.h"
#include "support/machine_power.h"

namespace {

// Idle-hook state that pushes one key on idle call number type_after. The count starts at 1, so
// the default of 0 never fires.
struct typist {
    int idle_calls = 0;
    int type_after = 0; // idle calls before the key arrives
    uint8_t character = 0;
    uint8_t scan_code = 0;
};

void type_when_due(void* context, machine_activity /*since*/) {
    auto* t = static_cast<typist*>(context);
    if (++t->idle_calls == t->type_after) {
        machine_key_push(t->character, t->scan_code);
    }
}

// Each call starts a fresh machine with an empty key buffer. A null host installs no idle hook.
void power_on(const machine_host* host = nullptr) {
    machine_test_power_on(machine_still_clock_config(), host);
}

struct key_case {
    const char* name;
    uint8_t character;
    uint8_t scan_code;
    int16_t expected;
};

// A zero character marks an extended key, which comes back as 0x100 plus the scan code: cursor up
// 0x48 gives 0x148, and scan FF gives 0x1FF. Any nonzero character, including 0x82 and 255, comes
// back as itself whatever its scan code.
const key_case KEYS[] = {
    {"letter", 'a', 0x1E, 'a'},
    {"capital", 'N', 0x31, 'N'},
    {"escape", 27, 0x01, KEY_ESC},
    {"semicolon", ';', 0x27, 0x3B},
    {"character 255", 0xFF, 0x00, 255},
    {"character above 127", 0x82, 0x12, 0x82},
    {"F1", 0, 0x3B, KEY_F1},
    {"F5", 0, 0x3F, KEY_F5},
    {"F7", 0, 0x41, KEY_F7},
    {"cursor up", 0, 0x48, 0x148},
    {"scan code FF", 0, 0xFF, 0x1FF},
};

TEST(KeyPoll, TakesEachKeyWholeInOneCall) {
    for (const key_case& k : KEYS) {
        SCOPED_TRACE(k.name);
        // Powering on inside the loop empties the buffer, so each key is checked on its own.
        power_on();
        ASSERT_TRUE(machine_key_push(k.character, k.scan_code));
        EXPECT_EQ(key_poll(), k.expected);
        // The second KEY_NONE and the zero count show that an extended key leaves no second entry
        // behind.
        EXPECT_EQ(key_poll(), KEY_NONE);
        EXPECT_EQ(machine_key_count(), 0u);
    }
}

TEST(KeyRead, ReturnsTheKeysInTheOrderTyped) {
    power_on();
    // All eleven keys are queued before any is read, so key_read must return them first in, first
    // out.
    for (const key_case& k : KEYS) {
        ASSERT_TRUE(machine_key_push(k.character, k.scan_code)) << k.name;
    }
    for (const key_case& k : KEYS) {
        EXPECT_EQ(key_read(), k.expected) << k.name;
    }
    EXPECT_EQ(key_poll(), KEY_NONE);
}

TEST(KeyPoll, EmptyBufferAnswersAtOnceWithoutYielding) {
    typist t;
    machine_host host{};
    host.context = &t;
    host.idle = type_when_due;
    power_on(&host);
    EXPECT_EQ(key_poll(), KEY_NONE);
    EXPECT_EQ(key_poll(), KEY_NONE);
    EXPECT_EQ(t.idle_calls, 0);
}

TEST(KeyRead, WaitsUntilAKeyIsTyped) {
    // Fields are idle_calls 0, type_after 3, character 0 and scan 0x3F. F5 arrives on the third
    // idle call, so key_read must yield exactly three times before it returns.
    typist t{0, 3, 0, 0x3F};
    machine_host host{};
    host.context = &t;
    host.idle = type_when_due;
    power_on(&host);
    EXPECT_EQ(key_read(), KEY_F5);
    EXPECT_EQ(t.idle_calls, 3);
}

TEST(KeyFlush, DropsEveryKeyTypedSoFar) {
    power_on();
    machine_key_push('c', 0x2E);
    machine_key_push(0, 0x3B);
    machine_key_push(27, 0x01);
    // The flush empties the machine's buffer itself; a key typed afterwards reads normally.
    key_flush();
    EXPECT_EQ(machine_key_count(), 0u);
    EXPECT_EQ(key_poll(), KEY_NONE);
    machine_key_push('n', 0x31);
    EXPECT_EQ(key_poll(), 'n');
}

} // namespace
