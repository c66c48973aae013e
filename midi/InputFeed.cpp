/*
 * Turns each MIDI message into a frame inside a byte ring and back again. The public push
 * functions choose a kind and meet in the private Push, which checks the room, copies header and
 * payload through Write and then advances head_; Pop mirrors this with Read and tail_. Both
 * counters run on unmasked, so their difference is the number of bytes in use, and masking happens
 * only where the buffer is accessed.
 */
#include "midi/InputFeed.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tavrix::midi {

namespace {

// Each message: one byte of kind, four bytes of length (host order), then the bytes.
constexpr std::size_t kFrameHeader = 5;

}  // namespace

// The size must be a power of two for the mask to work: capacity 100 gives 128 bytes and mask 127,
// capacity 0 gives 64 and mask 63.
InputFeed::InputFeed(std::size_t capacity, std::function<void()> wake)
    : mask_(std::bit_ceil(std::max<std::size_t>(capacity, 64)) - 1),
      ring_(new uint8_t[mask_ + 1]),
      wake_(std::move(wake)) {}

bool InputFeed::PushShort(uint32_t word) noexcept {
    // The lowest byte goes first: 0x643C90 is stored as 90 3C 64.
    const uint8_t bytes[3] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                              static_cast<uint8_t>(word >> 16)};
    return Push(Kind::Short, bytes);
}

bool InputFeed::PushSysEx(std::span<const uint8_t> bytes) noexcept {
    return Push(Kind::SysEx, bytes);
}

bool InputFeed::PushInvalidSysEx() noexcept {
    return Push(Kind::InvalidSysEx, {});
}

bool InputFeed::PushMessage(std::span<const uint8_t> bytes) noexcept {
    if (bytes.empty()) return false;
    if (bytes[0] == 0xF0) return PushSysEx(bytes);
    uint32_t word = 0;
    // Missing bytes stay zero: C0 05 becomes the word 0x05C0 and is framed as C0 05 00.
    for (std::size_t i = 0; i < std::min<std::size_t>(bytes.size(), 3); ++i) {
        word |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    }
    return PushShort(word);
}

bool InputFeed::Push(Kind kind, std::span<const uint8_t> bytes) noexcept {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    const std::size_t tail = tail_.load(std::memory_order_acquire);
    const std::size_t needed = kFrameHeader + bytes.size();
    // With 64 bytes, head 100 and tail 50, 14 are free: a short message needs 8 and fits, a SysEx
    // of 10 needs 15 and is dropped.
    if (needed > (mask_ + 1) - (head - tail)) {
        overflows_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    uint8_t frame[kFrameHeader];
    frame[0] = static_cast<uint8_t>(kind);
    const auto length = static_cast<uint32_t>(bytes.size());
    std::memcpy(frame + 1, &length, sizeof length);
    Write(head, frame, kFrameHeader);
    Write(head + kFrameHeader, bytes.data(), bytes.size());
    // The release store comes after both writes, so a consumer that sees the new head also sees
    // the whole frame.
    head_.store(head + needed, std::memory_order_release);
    if (wake_) wake_();
    return true;
}

bool InputFeed::Pop(Kind& kind, std::vector<uint8_t>& bytes) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    const std::size_t head = head_.load(std::memory_order_acquire);
    if (head == tail) return false;
    uint8_t frame[kFrameHeader];
    Read(tail, frame, kFrameHeader);
    kind = static_cast<Kind>(frame[0]);
    uint32_t length;
    std::memcpy(&length, frame + 1, sizeof length);
    bytes.resize(length);
    Read(tail + kFrameHeader, bytes.data(), length);
    // Releases the space only after the payload was copied out; earlier, the producer could
    // overwrite it.
    tail_.store(tail + kFrameHeader + length, std::memory_order_release);
    return true;
}

void InputFeed::Write(std::size_t at, const uint8_t* from, std::size_t n) noexcept {
    const std::size_t start = at & mask_;
    // Splits a copy at the end of the buffer: with mask 63, at 62 and n 5, two bytes go to 62 and
    // 63 and three to the start.
    const std::size_t first = std::min(n, mask_ + 1 - start);
    if (first > 0) std::memcpy(ring_.get() + start, from, first);
    if (n > first) std::memcpy(ring_.get(), from + first, n - first);
}

void InputFeed::Read(std::size_t at, uint8_t* to, std::size_t n) const noexcept {
    const std::size_t start = at & mask_;
    const std::size_t first = std::min(n, mask_ + 1 - start);
    if (first > 0) std::memcpy(to, ring_.get() + start, first);
    if (n > first) std::memcpy(to + first, ring_.get(), n - first);
}

}  // namespace tavrix::midi
