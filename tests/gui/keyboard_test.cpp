// The keyboard handler: prefixes, modifiers, queueing and translation.

#include "gui/KeyQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Raw bytes are fed through handleByte, and then every queued value is drained in order.
std::vector<int> feed(KeyQueue& keys, const std::vector<int>& bytes) {
    for (int b : bytes) keys.handleByte(static_cast<uint8_t>(b));
    std::vector<int> out;
    while (keys.available()) out.push_back(keys.next());
    return out;
}

TEST(KeyQueue, HandlerSequences) {
    struct Case {
        const char* name;
        std::vector<int> in, queued;
    };
    // Only presses are queued. A key with a character is queued as 0xFF followed by its code, a
    // key without one as its code alone, and prefixed sequences keep their prefix byte. For
    // example, "plain a" queues 0xFF, 0x1E and drops its release.
    const Case cases[] = {
        {"left Shift then A", {0x2A, 0x1E}, {0x2A, 0xFF, 0x1E}},
        {"F1 has no character", {0x3B, 0xBB}, {0x3B}},
        {"grey Right arrow", {0xE0, 0x4D, 0xE0, 0xCD}, {0xE0, 0x4D}},
        {"Pause", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {0xE1, 0x1D}},
        {"releases queue nothing", {0x9E, 0xAA, 0xBB, 0xE0, 0xCD}, {}},
        {"Print Screen's fake shift", {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0x37}},
        {"right Ctrl is queued as a press", {0xE0, 0x1D, 0xE0, 0x9D}, {0xE0, 0x1D}},
        {"AltGr then 2", {0xE0, 0x38, 0x03}, {0xE0, 0x38, 0xFF, 0x03}},
        {"keypad 4 has no character", {0x4B}, {0x4B}},
        {"plain a", {0x1E, 0x9E}, {0xFF, 0x1E}},
        {"Pause between keys",
         {0x1E, 0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5, 0x30},
         {0xFF, 0x1E, 0xE1, 0x1D, 0xFF, 0x30}},
    };
    for (const Case& c : cases) {
        KeyQueue keys;
        // install comes before any byte is fed. The layout test passes its own table to it.
        keys.install();
        EXPECT_EQ(feed(keys, c.in), c.queued) << c.name;
    }
}

TEST(KeyQueue, FullQueueDropsTheNewestByte) {
    KeyQueue keys;
    keys.install();
    // Sixteen presses of a key without a character overfill the queue, so available() stops at
    // kCapacity.
    for (int i = 0; i < 16; ++i) keys.handleByte(0x3B);
    EXPECT_EQ(keys.available(), KeyQueue::kCapacity);

    // Eight character keys are sixteen bytes: the last key loses its scan code.
    keys.flush();
    for (int i = 0; i < 8; ++i) keys.handleByte(0x1E);
    std::vector<int> queued = feed(keys, {});
    // Fifteen values fit, so the eighth key's 0xFF is kept and its scan code is dropped. next() on
    // the drained queue returns -1.
    ASSERT_EQ(queued.size(), 15u);
    EXPECT_EQ(queued.back(), 0xFF);
    EXPECT_EQ(keys.next(), -1);
}

TEST(KeyQueue, QualifierBits) {
    struct Case {
        std::vector<int> in;
        int qualifier;
    };
    // Each single key sets one bit. Two held keys combine by OR, so 0x10 | 0x04 = 0x14. A release
    // clears the bit, prefixed keys included.
    const Case cases[] = {
        {{0x2A}, 0x40},       {{0x36}, 0x20},
        {{0x1D}, 0x10},       {{0xE0, 0x1D}, 0x08},
        {{0x38}, 0x04},       {{0xE0, 0x38}, 0x02},
        {{0x3A}, 0x01},       {{0x2A, 0xAA}, 0x00},
        {{0x1D, 0x38}, 0x14}, {{0xE0, 0x38, 0xE0, 0xB8}, 0x00},
    };
    for (const Case& c : cases) {
        KeyQueue keys;
        keys.install();
        feed(keys, c.in);
        // The message reports only the input length, which is enough to identify the failing case.
        EXPECT_EQ(keys.qualifier(), c.qualifier) << c.in.size();
    }
}

TEST(KeyQueue, TranslateUsesShiftThenAltGrAndIgnoresCapsLock) {
    KeyQueue keys;
    keys.install();
    // translate uses the current modifier state and returns 0 for releases and for keys without a
    // character.
    EXPECT_EQ(keys.translate(0x1E), 'a');
    EXPECT_EQ(keys.translate(0x9E), 0); // a release
    EXPECT_EQ(keys.translate(0x3B), 0);
    EXPECT_EQ(keys.translate(0x0C), '+');
    feed(keys, {0x3A}); // Caps Lock held
    EXPECT_EQ(keys.translate(0x1E), 'a');
    feed(keys, {0x2A});
    EXPECT_EQ(keys.translate(0x1E), 'A');
    EXPECT_EQ(keys.translate(0x05), 0xCF);
    feed(keys, {0xE0, 0x38}); // Shift wins over AltGr
    EXPECT_EQ(keys.translate(0x03), '"');
    feed(keys, {0xAA});
    // After the shift release, only AltGr applies, so the same key yields 0x40.
    EXPECT_EQ(keys.translate(0x03), 0x40);
    EXPECT_EQ(keys.translate(0x1E), 0); // no AltGr character
    EXPECT_EQ(keys.translate(0x39), ' ');
}

TEST(KeyQueue, OtherLayoutDecidesTheCharacterPrefix) {
    // The first 128 bytes are indexed by scan code for unshifted characters and the next 128 for
    // shifted ones. A zero entry means the key has no character.
    uint8_t layout[KeyQueue::kLayoutBytes] = {};
    layout[0x0D] = '=';
    layout[128 + 0x0D] = '+';
    KeyQueue keys;
    keys.install(layout);
    // Whether 0xFF is queued depends on the installed layout. 0x1E has no entry here, so only its
    // code is queued.
    EXPECT_EQ(feed(keys, {0x1E}), (std::vector<int>{0x1E})); // no 'a' in this layout
    EXPECT_EQ(feed(keys, {0x36, 0x0D}), (std::vector<int>{0x36, 0xFF, 0x0D}));
    EXPECT_EQ(keys.translate(0x0D), '+');
}

} // namespace
