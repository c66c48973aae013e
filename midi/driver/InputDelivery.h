// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <semaphore.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "midi/driver/MessageRing.h"
#include "midi/driver/MidiDriver.h"
#include "midi/driver/MidiInputParser.h"

namespace tavrix::midi {

// The hand-off of a system whose input arrives on a thread that must not wait (JACK's
// real-time thread) or that several threads feed (the virtual system): the system pushes
// each input event, tagged with its port, into one ring; a delivery thread of this object
// takes them out in order, parses them per port and calls the ports' receivers.
//
// Push is the producer side (one thread at a time; lock-free, no allocation). Attach, Detach
// and WaitUntilIdle may be called from any thread, also from a receiver on the delivery thread.
class InputDelivery {
  public:
    // The ring of a system's input: room for a burst of well over 100,000 short messages and
    // for long SysEx streams.
    static constexpr std::size_t kSystemRingBytes = std::size_t{1} << 20;

    // ringBytes: capacity of the ring. idle runs on the delivery thread after each batch and
    // at least once a second (may be empty).
    explicit InputDelivery(std::size_t ringBytes, std::function<void()> idle = {});
    // Ends the delivery thread; what is still in the ring is dropped.
    ~InputDelivery();
    InputDelivery(const InputDelivery&) = delete;
    InputDelivery& operator=(const InputDelivery&) = delete;

    // Producer side. bytes: one event as the system gave it; empty: the system reported the
    // port's SysEx message in progress as broken. False when the ring had no room (counted).
    bool Push(uint32_t port, std::span<const uint8_t> bytes) noexcept;
    // Producer side: Push of size bytes would find room now.
    bool HasRoomFor(std::size_t size) const noexcept { return ring_.HasRoomFor(size); }
    // Producer side: wakes the delivery thread (Push does not, so that a system pushing many
    // events in one cycle wakes it once).
    void Wake() noexcept;

    // From the return on, what is pushed for port goes to receiver.
    void Attach(uint32_t port, MidiReceiver& receiver);
    // Delivers what was pushed for port before the call and the part of a SysEx message held
    // for it; then nothing more reaches its receiver.
    void Detach(uint32_t port);
    // Returns once everything pushed before the call was delivered.
    void WaitUntilIdle();

    bool OnDeliveryThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    uint64_t Dropped() const { return ring_.DroppedCount(); }

  private:
    struct Port {
        explicit Port(MidiReceiver& receiver) : parser(receiver) {}
        MidiInputParser parser;
    };

    void Run();
    void DeliverPending();
    void Deliver(uint32_t tag, std::span<const uint8_t> bytes);
    void RunTasks();
    // Runs task on the delivery thread after what was pushed before, and waits for it.
    void RunThere(const std::function<void()>& task);

    MessageRing ring_;
    std::function<void()> idle_;
    sem_t wakeup_;
    std::atomic<bool> wakePending_{false};
    std::atomic<bool> stopping_{false};
    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
    std::map<uint32_t, std::unique_ptr<Port>> ports_;  // delivery thread only
    std::thread thread_;
};

}  // namespace tavrix::midi
