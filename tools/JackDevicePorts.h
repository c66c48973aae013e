#pragma once

#include <jack/jack.h>

#include <atomic>
#include <cstddef>
#include <span>

#include "midi/MessageRing.h"
#include "tools/DevicePorts.h"
#include "tools/WakeupPipe.h"

namespace tavrix::tools {

// The simulated device's two ports on JACK, on libjack itself: two clients named kPortName
// (JACK derives a name for the second), one with the input port kPortName, one with the output
// port kPortName; the editor lists JACK ports by their short name and sees "Tavrix-Q7" for
// both.
//
// The input client's process callback copies each event, as JACK delivers it (a long SysEx
// message may come in several), into the ring and notifies the wake-up pipe; it never joins
// events, so what arrives takes no memory beyond the ring. Send queues a message for the
// output client's next cycle, as far as the port's buffer has room; what finds none is
// counted.
class JackDevicePorts final : public DevicePorts {
  public:
    // Throws std::runtime_error when no JACK server answers or a port cannot be registered.
    JackDevicePorts(midi::MessageRing& received, const WakeupPipe& wakeup);
    ~JackDevicePorts() override;
    JackDevicePorts(const JackDevicePorts&) = delete;
    JackDevicePorts& operator=(const JackDevicePorts&) = delete;

    // Called on the owner's thread only.
    void Send(std::span<const uint8_t> message) override;
    std::size_t LaterErrorCount() const noexcept override { return laterErrors_.load(); }

  private:
    static int ProcessInput(jack_nframes_t frames, void* self) noexcept;
    static int ProcessOutput(jack_nframes_t frames, void* self) noexcept;
    static jack_client_t* OpenClient();
    void Close() noexcept;

    midi::MessageRing& received_;
    const WakeupPipe& wakeup_;
    midi::MessageRing toSend_{kRingBytes};
    std::atomic<std::size_t> laterErrors_{0};
    jack_client_t* inputClient_ = nullptr;
    jack_client_t* outputClient_ = nullptr;
    std::atomic<jack_port_t*> input_{nullptr};
    std::atomic<jack_port_t*> output_{nullptr};
};

}  // namespace tavrix::tools
