#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace tavrix::midi {

// Carries the messages of one open input port from the system's input thread (the producer,
// which may be a real-time thread) to the services' callback thread (the consumer). A
// lock-free single-producer, single-consumer ring of framed messages: pushing never locks,
// never allocates and never waits. A message that does not fit is dropped and counted.
class InputFeed {
  public:
    enum class Kind : uint8_t { Short, SysEx, InvalidSysEx };

    // wake is called (on the producer's thread) after every push; it must itself be
    // lock-free. capacity is rounded up to a power of two.
    InputFeed(std::size_t capacity, std::function<void()> wake);

    // Producer side: one thread at a time.
    bool PushShort(uint32_t word) noexcept;
    bool PushSysEx(std::span<const uint8_t> bytes) noexcept;
    bool PushInvalidSysEx() noexcept;
    // Pushes a message as the system gave it: SysEx when it begins with F0, else a short
    // message of its first three bytes.
    bool PushMessage(std::span<const uint8_t> bytes) noexcept;

    // Consumer side: takes the oldest message into kind and bytes (resized to fit); false when
    // the ring is empty.
    bool Pop(Kind& kind, std::vector<uint8_t>& bytes);

    // Messages dropped because the ring was full.
    uint64_t Overflows() const { return overflows_.load(std::memory_order_relaxed); }

  private:
    bool Push(Kind kind, std::span<const uint8_t> bytes) noexcept;
    void Write(std::size_t at, const uint8_t* from, std::size_t n) noexcept;
    void Read(std::size_t at, uint8_t* to, std::size_t n) const noexcept;

    std::size_t mask_;
    std::unique_ptr<uint8_t[]> ring_;
    std::function<void()> wake_;
    alignas(64) std::atomic<std::size_t> head_{0};  // written by the producer
    alignas(64) std::atomic<std::size_t> tail_{0};  // written by the consumer
    std::atomic<uint64_t> overflows_{0};
};

}  // namespace tavrix::midi
