// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/driver/MessageRing.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace tavrix::midi {
namespace {

using Bytes = std::vector<uint8_t>;

std::vector<Bytes> PopAll(MessageRing& ring) {
    std::vector<Bytes> messages;
    while (
        ring.Pop([&](std::span<const uint8_t> m) { messages.emplace_back(m.begin(), m.end()); })) {
    }
    return messages;
}

TEST(MessageRing, HandsMessagesOverInOrderWithTheirTags) {
    MessageRing ring;
    const Bytes first = {0x90, 0x3C, 0x64};
    const Bytes second(47, 0x11);
    EXPECT_TRUE(ring.Push(first, 7));
    EXPECT_TRUE(ring.Push(second, 9));
    std::vector<std::pair<uint32_t, Bytes>> got;
    while (ring.PopTagged([&](uint32_t tag, std::span<const uint8_t> m) {
        got.emplace_back(tag, Bytes(m.begin(), m.end()));
    })) {
    }
    EXPECT_EQ(got, (std::vector<std::pair<uint32_t, Bytes>>{{7, first}, {9, second}}));
    EXPECT_TRUE(ring.Empty());
    EXPECT_EQ(ring.DroppedCount(), 0u);
}

// Each message takes its length plus 8 bytes, in one piece: what finds no room is dropped and
// counted, a message never fits when it is longer than the ring, and room comes back as the
// consumer takes messages.
TEST(MessageRing, DropsAndCountsWhatDoesNotFit) {
    MessageRing ring(64);
    ASSERT_EQ(ring.Capacity(), 64u);
    EXPECT_FALSE(ring.Push(Bytes(57, 0x01)));  // 65 bytes with its header
    EXPECT_TRUE(ring.Push(Bytes(24, 0x02)));   // 32
    EXPECT_TRUE(ring.Push(Bytes(24, 0x03)));   // 64: full
    EXPECT_FALSE(ring.HasRoomFor(0));
    EXPECT_FALSE(ring.Push(Bytes{0x04}));
    EXPECT_EQ(ring.DroppedCount(), 2u);
    EXPECT_EQ(PopAll(ring), (std::vector<Bytes>{Bytes(24, 0x02), Bytes(24, 0x03)}));
    EXPECT_TRUE(ring.Push(Bytes(56, 0x05)));  // the whole ring again
    EXPECT_EQ(PopAll(ring), std::vector<Bytes>{Bytes(56, 0x05)});
}

// Messages of every length cross the end of the buffer: each still comes out whole.
TEST(MessageRing, MessagesAcrossTheEndOfTheBufferStayWhole) {
    MessageRing ring(256);
    std::vector<Bytes> sent, received;
    for (int round = 0; round < 200; ++round) {
        const Bytes message(static_cast<std::size_t>(round % 61), static_cast<uint8_t>(round));
        ASSERT_TRUE(ring.Push(message)) << round;
        sent.push_back(message);
        if (round % 2 == 1) {
            for (Bytes& m : PopAll(ring)) received.push_back(std::move(m));
        }
    }
    for (Bytes& m : PopAll(ring)) received.push_back(std::move(m));
    EXPECT_EQ(received, sent);
}

TEST(MessageRing, PopIfLeavesAMessageTheConsumerDoesNotTake) {
    MessageRing ring;
    ring.Push(Bytes{1});
    EXPECT_FALSE(ring.PopIf([](uint32_t, std::span<const uint8_t>) { return false; }));
    EXPECT_EQ(PopAll(ring), std::vector<Bytes>{Bytes{1}});
}

// A producer thread against a consumer thread: every message arrives whole and in order or is
// counted as dropped; nothing is duplicated or torn.
TEST(MessageRing, ProducerAndConsumerThreadsLoseNothingUncounted) {
    MessageRing ring(4096);
    constexpr uint32_t kMessages = 200000;
    std::thread producer([&] {
        for (uint32_t i = 0; i < kMessages; ++i) {
            Bytes bytes(4 + i % 29, 0x55);
            bytes[0] = static_cast<uint8_t>(i);
            bytes[1] = static_cast<uint8_t>(i >> 8);
            bytes[2] = static_cast<uint8_t>(i >> 16);
            bytes.back() = 0xF7;
            ring.Push(bytes);
        }
    });
    uint64_t received = 0;
    int64_t last = -1;
    bool ordered = true;
    bool whole = true;
    auto consume = [&](std::span<const uint8_t> m) {
        const int64_t value = m[0] | (m[1] << 8) | (m[2] << 16);
        whole = whole && m.size() == 4 + static_cast<std::size_t>(value % 29) && m.back() == 0xF7;
        ordered = ordered && value > last;
        last = value;
        ++received;
    };
    while (received + ring.DroppedCount() < kMessages) {
        ring.Pop(consume);
    }
    producer.join();
    while (ring.Pop(consume)) {
    }
    EXPECT_TRUE(ordered);
    EXPECT_TRUE(whole);
    EXPECT_EQ(received + ring.DroppedCount(), kMessages);
}

}  // namespace
}  // namespace tavrix::midi
