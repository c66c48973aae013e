#pragma once

#include <jack/jack.h>

#include <atomic>
#include <memory>
#include <span>

#include "tools/BridgedPortNames.h"
#include "tools/DevicePorts.h"
#include "tools/MessageRing.h"
#include "tools/WakeupPipe.h"

namespace tavrix::tools {

// The simulated device's two ports on JACK under a bridge's names: one JACK client with a MIDI
// output port (names.capture) and a MIDI input port (names.playback), both with names.alias,
// as a bridge shows a real device's ports in one client.
//
// Threads: JACK's process callback (real-time) copies what the input port received into the
// received ring and notifies the wake-up pipe, and writes what Send queued to the output port
// at the start of the next cycle. Everything else runs on the owner's thread.
class JackDevicePorts final : public DevicePorts {
  public:
    // Throws std::runtime_error when no JACK server answers or a port cannot be registered.
    JackDevicePorts(const BridgedPortNames& names, MessageRing& received, const WakeupPipe& wakeup);
    ~JackDevicePorts() override;
    JackDevicePorts(const JackDevicePorts&) = delete;
    JackDevicePorts& operator=(const JackDevicePorts&) = delete;

    // Queues one complete message for the output port; a message that finds the queue full
    // is dropped and counted.
    void Send(std::span<const uint8_t> message) override;

    // Messages lost on the way out: the queue was full, or the port's buffer had no room.
    std::size_t LaterErrorCount() const noexcept override {
        return toSend_->DroppedCount() + unwritten_.load(std::memory_order_relaxed);
    }

  private:
    static int Process(jack_nframes_t frames, void* self) noexcept;
    jack_port_t* Register(const std::string& name, unsigned long flags, const std::string& alias);

    MessageRing& received_;
    const WakeupPipe& wakeup_;
    std::unique_ptr<MessageRing> toSend_ = std::make_unique<MessageRing>();
    std::atomic<std::size_t> unwritten_{0};
    jack_client_t* client_ = nullptr;
    jack_port_t* input_ = nullptr;
    jack_port_t* output_ = nullptr;
};

}  // namespace tavrix::tools
