/*
 * Checks a queue that takes byte messages through Push and hands them to a callback through Pop.
 * Push returns false for a message that is too long or finds the ring full, and DroppedCount grows
 * by one each time; Pop returns false once nothing is left. The first tests use a single thread to
 * pin down order, limits and counting. The last one runs a producer against a consumer and checks
 * that received and dropped messages add up to those sent.
 */
#include "tools/MessageRing.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace tavrix::tools {
namespace {

// Empties the ring, relying on Pop to return false when there is nothing to hand over. The bytes
// are copied because a span does not own them.
std::vector<std::vector<uint8_t>> PopAll(MessageRing& ring) {
    std::vector<std::vector<uint8_t>> messages;
    while (
        ring.Pop([&](std::span<const uint8_t> m) { messages.emplace_back(m.begin(), m.end()); })) {
    }
    return messages;
}

TEST(MessageRing, HandsMessagesOverInOrder) {
    auto ring = std::make_unique<MessageRing>();
    const std::vector<uint8_t> first = {0x90, 0x3C, 0x64};
    const std::vector<uint8_t> second(47, 0x11);
    EXPECT_TRUE(ring->Push(first));
    EXPECT_TRUE(ring->Push(second));
    EXPECT_EQ(PopAll(*ring), (std::vector<std::vector<uint8_t>>{first, second}));
    // On an empty ring Pop must return false without calling the function at all.
    EXPECT_FALSE(ring->Pop([](std::span<const uint8_t>) { FAIL() << "ring should be empty"; }));
    EXPECT_EQ(ring->DroppedCount(), 0u);
}

TEST(MessageRing, DropsAndCountsWhatDoesNotFit) {
    auto ring = std::make_unique<MessageRing>();
    const std::vector<uint8_t> tooLong(MessageRing::kSlotBytes + 1, 0x22);
    const std::vector<uint8_t> longest(MessageRing::kSlotBytes, 0x33);
    EXPECT_FALSE(ring->Push(tooLong));
    EXPECT_TRUE(ring->Push(longest));
    // Counting starts at 1 because the longest message already takes one slot. Each later message
    // holds its own index, so the last one is kSlotCount - 1, which is checked below.
    for (std::size_t i = 1; i < MessageRing::kSlotCount; ++i) {
        const uint8_t index = static_cast<uint8_t>(i);
        ASSERT_TRUE(ring->Push(std::vector<uint8_t>{index}));
    }
    EXPECT_FALSE(ring->Push(std::vector<uint8_t>{0x44}));  // full
    // One drop is the message that was too long, the other the one that met a full ring.
    EXPECT_EQ(ring->DroppedCount(), 2u);

    const auto messages = PopAll(*ring);
    ASSERT_EQ(messages.size(), MessageRing::kSlotCount);
    EXPECT_EQ(messages.front(), longest);
    EXPECT_EQ(messages.back(),
              std::vector<uint8_t>{static_cast<uint8_t>(MessageRing::kSlotCount - 1)});
    EXPECT_TRUE(ring->Push(std::vector<uint8_t>{0x55}));  // room again once emptied
}

// A producer thread against a consumer thread: every message arrives whole and in order or is
// counted as dropped; nothing is duplicated or torn.
TEST(MessageRing, ProducerAndConsumerThreadsLoseNothingUncounted) {
    auto ring = std::make_unique<MessageRing>();
    constexpr uint32_t kMessages = 200000;
    std::thread producer([&] {
        for (uint32_t i = 0; i < kMessages; ++i) {
            // The counter is split into three bytes, lowest first: 199999 is 0x030D3F and travels
            // as 3F 0D 03 F7. kMessages must stay below 2^24 for the number to survive this.
            const uint8_t bytes[4] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8),
                                      static_cast<uint8_t>(i >> 16), 0xF7};
            // The result can be ignored, since the ring itself counts a message it refuses.
            ring->Push(bytes);
        }
    });
    uint64_t received = 0;
    // Below the first number sent, so that message 0 passes the order check.
    int64_t last = -1;
    bool ordered = true;
    bool whole = true;
    auto consume = [&](std::span<const uint8_t> m) {
        whole = whole && m.size() == 4 && m[3] == 0xF7;
        const int64_t value = m[0] | (m[1] << 8) | (m[2] << 16);
        // Strictly greater allows the gaps that drops leave, but catches a repeated or overtaken
        // message. The flag stays false after the first fault.
        ordered = ordered && value > last;
        last = value;
        ++received;
    };
    // Waiting for a fixed number of messages could hang, because dropped ones never arrive;
    // received and dropped together do reach kMessages.
    while (received + ring->DroppedCount() < kMessages) {
        ring->Pop(consume);
    }
    producer.join();
    // After the join nothing more can be pushed. Whatever is still queued is counted here, so a
    // duplicate would lift the sum above kMessages.
    while (ring->Pop(consume)) {
    }
    EXPECT_TRUE(ordered);
    EXPECT_TRUE(whole);
    EXPECT_EQ(received + ring->DroppedCount(), kMessages);
}

}  // namespace
}  // namespace tavrix::tools
