#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tavrix::tools {

// A single-producer, single-consumer queue of MIDI messages in preallocated slots, for
// handing messages from the MIDI system's callback (on JACK its real-time thread) to the
// simulator's main thread. Push never blocks, locks or allocates; a message that finds the
// ring full, or that is longer than a slot, is dropped and counted.
//
// Exactly one thread may push and exactly one (other or the same) may pop.
class MessageRing {
  public:
    static constexpr std::size_t kSlotCount = 1024;
    // Longer than every message of the device's protocol (47 bytes at most).
    static constexpr std::size_t kSlotBytes = 256;

    // Producer side. False when the message was dropped.
    bool Push(std::span<const uint8_t> message) noexcept;

    // Consumer side: hands the oldest message to visit (valid during the call only) and frees
    // its slot. False when the ring is empty.
    template <typename Visitor>
    bool Pop(Visitor&& visit) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        const Slot& slot = slots_[tail % kSlotCount];
        visit(std::span<const uint8_t>(slot.bytes.data(), slot.size));
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Messages dropped so far; read from any thread.
    std::size_t DroppedCount() const noexcept { return dropped_.load(std::memory_order_relaxed); }

  private:
    struct Slot {
        std::size_t size = 0;
        std::array<uint8_t, kSlotBytes> bytes{};
    };

    std::array<Slot, kSlotCount> slots_{};
    // Free-running counters; slot index is the counter modulo kSlotCount.
    std::atomic<std::size_t> head_{0};  // written by the producer
    std::atomic<std::size_t> tail_{0};  // written by the consumer
    std::atomic<std::size_t> dropped_{0};
};

}  // namespace tavrix::tools
