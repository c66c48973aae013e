// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/driver/MessageRing.h"

#include <algorithm>
#include <bit>

namespace tavrix::midi {

// Stores messages, each behind a header with its length and tag, in a power-of-two buffer shared
// by one producer and one consumer. The producer publishes head_ after writing and the consumer
// publishes tail_ after reading; the release and acquire pairs keep either side from touching
// bytes the other still uses. Masking a position gives its index, and head minus tail gives the
// bytes in use, gaps included. A message that would cross the end of the buffer starts at index 0
// instead, and the consumer skips the gap.
MessageRing::MessageRing(std::size_t capacity)
    : mask_(std::bit_ceil(std::max<std::size_t>(capacity, 64)) - 1),
      ring_(new uint8_t[mask_ + 1]) {}

std::size_t MessageRing::PaddingBefore(std::size_t head, std::size_t size) const noexcept {
    const std::size_t capacity = mask_ + 1;
    const std::size_t needed = sizeof(Header) + size;
    if (needed > capacity) return capacity + 1;
    // At index 100 of 128, a message of 24 bytes needs 32 with its header but finds 28, so 28 are
    // skipped and 60 must be free in all.
    const std::size_t toEnd = capacity - (head & mask_);
    return needed <= toEnd ? 0 : toEnd;
}

bool MessageRing::HasRoomFor(std::size_t size) const noexcept {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    const std::size_t tail = tail_.load(std::memory_order_acquire);
    const std::size_t padding = PaddingBefore(head, size);
    const std::size_t free = (mask_ + 1) - (head - tail);
    return padding <= mask_ + 1 && padding + sizeof(Header) + size <= free;
}

bool MessageRing::Push(std::span<const uint8_t> message, uint32_t tag) noexcept {
    if (!HasRoomFor(message.size())) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    std::size_t head = head_.load(std::memory_order_relaxed);
    const std::size_t padding = PaddingBefore(head, message.size());
    // A shorter gap cannot hold the marker; SkipPadding recognises it by its size alone.
    if (padding >= sizeof(Header)) {
        const Header marker{kPadding, 0};
        std::memcpy(ring_.get() + (head & mask_), &marker, sizeof marker);
    }
    head += padding;
    const Header header{static_cast<uint32_t>(message.size()), tag};
    std::memcpy(ring_.get() + (head & mask_), &header, sizeof header);
    if (!message.empty()) {
        std::memcpy(ring_.get() + (head & mask_) + sizeof header, message.data(), message.size());
    }
    head_.store(head + sizeof header + message.size(), std::memory_order_release);
    return true;
}

// Needs tail to be short of head, as PopIf checks first; otherwise the length read here would not
// belong to a pushed message.
std::size_t MessageRing::SkipPadding(std::size_t tail) const noexcept {
    const std::size_t toEnd = (mask_ + 1) - (tail & mask_);
    if (toEnd < sizeof(Header)) return tail + toEnd;
    uint32_t length;
    std::memcpy(&length, ring_.get() + (tail & mask_), sizeof length);
    return length == kPadding ? tail + toEnd : tail;
}

}  // namespace tavrix::midi
