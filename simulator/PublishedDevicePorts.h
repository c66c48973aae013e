// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <span>

#include "midi/driver/MessageRing.h"
#include "midi/driver/MidiDriver.h"
#include "simulator/DeviceNames.h"
#include "simulator/DevicePorts.h"
#include "simulator/WakeupPipe.h"

namespace tavrix::simulator {

// The simulated device's ports, published on the program's own MIDI driver (see
// MidiDriver::PublishDevice) in the driver's client, which is named as the device.
//
// The driver delivers what arrives on its delivery thread, parsed: each short message and each
// SysEx piece goes as it is into the ring, which the wake-up pipe then tells the main loop of;
// what finds no room is counted by the ring. Send sends on the device's output port.
class PublishedDevicePorts final : public DevicePorts, private midi::MidiReceiver {
  public:
    // Throws std::runtime_error when the ports cannot be published.
    PublishedDevicePorts(std::unique_ptr<midi::MidiDriver> driver, const DeviceNames& names,
                         midi::MessageRing& received, const WakeupPipe& wakeup);
    // Closes the ports, then the driver.
    ~PublishedDevicePorts() override;
    PublishedDevicePorts(const PublishedDevicePorts&) = delete;
    PublishedDevicePorts& operator=(const PublishedDevicePorts&) = delete;

    void Send(std::span<const uint8_t> message) override;
    // Sends that failed, and what the driver dropped.
    std::size_t LaterErrorCount() const noexcept override;

  private:
    void ShortMessage(uint8_t status, uint8_t data1, uint8_t data2) noexcept override;
    void SysExPiece(std::span<const uint8_t> piece) noexcept override;

    midi::MessageRing& received_;
    const WakeupPipe& wakeup_;
    std::atomic<std::size_t> failedSends_{0};
    std::unique_ptr<midi::MidiDriver> driver_;
    std::unique_ptr<midi::MidiInputPort> input_;
    std::unique_ptr<midi::MidiOutputPort> output_;
};

}  // namespace tavrix::simulator
