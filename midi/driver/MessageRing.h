// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace tavrix::midi {

// A single-producer, single-consumer queue of byte messages of any length up to its capacity,
// in one buffer allocated at construction, for handing MIDI from a system's callback (on JACK
// its real-time thread) to a thread of the program. Push never blocks, locks or allocates; a
// message that finds no room is dropped and counted. Each message carries a tag (which port).
// A message is stored in one piece, so the consumer reads it in place.
//
// Exactly one thread at a time may push and exactly one at a time may pop.
class MessageRing {
  public:
    // capacity: bytes, rounded up to a power of two; each message takes 8 bytes more.
    explicit MessageRing(std::size_t capacity = std::size_t{1} << 20);

    // Producer side. False when the message was dropped.
    bool Push(std::span<const uint8_t> message, uint32_t tag = 0) noexcept;
    // Producer side: a Push of size bytes now would find room.
    bool HasRoomFor(std::size_t size) const noexcept;

    // Consumer side: hands the oldest message to visit (valid during the call only) and frees
    // its place. False when the ring is empty.
    template <typename Visitor>
    bool Pop(Visitor&& visit) {
        return PopIf([&](uint32_t, std::span<const uint8_t> m) {
            visit(m);
            return true;
        });
    }
    template <typename Visitor>
    bool PopTagged(Visitor&& visit) {
        return PopIf([&](uint32_t tag, std::span<const uint8_t> m) {
            visit(tag, m);
            return true;
        });
    }
    // Consumer side: shows the oldest message to take(tag, bytes); frees its place only when
    // take returns true. False when the ring is empty or take left the message.
    template <typename Taker>
    bool PopIf(Taker&& take) {
        std::size_t tail = tail_.load(std::memory_order_relaxed);
        const std::size_t head = head_.load(std::memory_order_acquire);
        if (tail == head) return false;
        const std::size_t at = SkipPadding(tail);
        if (at != tail) {
            tail = at;
            tail_.store(tail, std::memory_order_release);
            if (tail == head) return false;
        }
        Header header;
        std::memcpy(&header, ring_.get() + (tail & mask_), sizeof header);
        const uint8_t* bytes = ring_.get() + (tail & mask_) + sizeof header;
        if (!take(header.tag, std::span<const uint8_t>(bytes, header.length))) return false;
        tail_.store(tail + sizeof header + header.length, std::memory_order_release);
        return true;
    }

    // Whether everything pushed was taken; exact on the consumer's thread, a snapshot elsewhere.
    bool Empty() const noexcept {
        return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire);
    }

    // Messages dropped so far; read from any thread.
    uint64_t DroppedCount() const noexcept { return dropped_.load(std::memory_order_relaxed); }
    std::size_t Capacity() const noexcept { return mask_ + 1; }

  private:
    struct Header {
        uint32_t length;
        uint32_t tag;
    };
    // Marks the end of the buffer as unused: the next message starts at the beginning.
    static constexpr uint32_t kPadding = 0xFFFFFFFF;

    // Where the message at position tail starts, past the unused end of the buffer.
    std::size_t SkipPadding(std::size_t tail) const noexcept;
    // Bytes the producer must skip before a message of size bytes at head, or more than the
    // capacity when it cannot go in one piece at all.
    std::size_t PaddingBefore(std::size_t head, std::size_t size) const noexcept;

    std::size_t mask_;
    std::unique_ptr<uint8_t[]> ring_;
    // Free-running positions; the byte index is the position modulo the capacity.
    alignas(64) std::atomic<std::size_t> head_{0};  // written by the producer
    alignas(64) std::atomic<std::size_t> tail_{0};  // written by the consumer
    std::atomic<uint64_t> dropped_{0};
};

}  // namespace tavrix::midi
