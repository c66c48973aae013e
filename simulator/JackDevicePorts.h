// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <jack/jack.h>

#include <atomic>
#include <cstddef>
#include <span>
#include <string>

#include "midi/driver/MessageRing.h"
#include "simulator/DevicePorts.h"
#include "simulator/JackDeviceNames.h"
#include "simulator/WakeupPipe.h"

namespace tavrix::simulator {

// The simulated device's two ports on JACK, on libjack itself, under the names chosen: a
// client each, as RtMidi registers a program's ports (the editor sees "Tavrix-Q7" for both), or
// one client holding both, as a bridge shows a real device.
//
// The input port's process callback copies each event, as JACK delivers it (a long SysEx
// message may come in several), into the ring and notifies the wake-up pipe; it never joins
// events, so what arrives takes no memory beyond the ring. Send queues a message for the
// output port's next cycle, as far as the port's buffer has room; what finds none is counted.
class JackDevicePorts final : public DevicePorts {
  public:
    // Throws std::runtime_error when no JACK server answers or a port cannot be registered.
    JackDevicePorts(const JackDeviceNames& names, midi::MessageRing& received,
                    const WakeupPipe& wakeup);
    ~JackDevicePorts() override;
    JackDevicePorts(const JackDevicePorts&) = delete;
    JackDevicePorts& operator=(const JackDevicePorts&) = delete;

    // Called on the owner's thread only.
    void Send(std::span<const uint8_t> message) override;
    std::size_t LaterErrorCount() const noexcept override { return laterErrors_.load(); }

  private:
    static int ProcessInput(jack_nframes_t frames, void* self) noexcept;
    static int ProcessOutput(jack_nframes_t frames, void* self) noexcept;
    static int ProcessBoth(jack_nframes_t frames, void* self) noexcept;
    static jack_client_t* OpenClient(const std::string& name);
    static jack_port_t* Register(jack_client_t* client, const std::string& name,
                                 unsigned long flags, const std::string& alias);
    void Close() noexcept;

    midi::MessageRing& received_;
    const WakeupPipe& wakeup_;
    midi::MessageRing toSend_{kRingBytes};
    std::atomic<std::size_t> laterErrors_{0};
    jack_client_t* inputClient_ = nullptr;
    jack_client_t* outputClient_ = nullptr;  // inputClient_ itself when one client holds both
    std::atomic<jack_port_t*> input_{nullptr};
    std::atomic<jack_port_t*> output_{nullptr};
};

}  // namespace tavrix::simulator
