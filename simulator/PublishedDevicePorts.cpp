// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "simulator/PublishedDevicePorts.h"

#include <stdexcept>
#include <string>

#include "midi/driver/CompleteMidiMessages.h"
#include "midi/driver/MidiErrorText.h"

namespace tavrix::simulator {

// Joins a MIDI driver to the simulator's ring and wake-up pipe. The constructor takes over the
// driver and publishes the ports with this object as the receiver. What arrives comes in through
// ShortMessage and SysExPiece, while Send goes straight to the output port, so only the incoming
// direction passes through the ring.
PublishedDevicePorts::PublishedDevicePorts(std::unique_ptr<midi::MidiDriver> driver,
                                           const DeviceNames& names, midi::MessageRing& received,
                                           const WakeupPipe& wakeup)
    : received_(received), wakeup_(wakeup), driver_(std::move(driver)) {
    // A result that tests true is an error; the fallback text covers one that MidiErrorText has no
    // words for.
    if (const midi::MidiResult result =
            driver_->PublishDevice(names.ports, *this, input_, output_)) {
        throw std::runtime_error("cannot open the MIDI ports of \"" + names.client + "\": " +
                                 std::string(midi::MidiErrorText(result).value_or("MIDI error")));
    }
}

PublishedDevicePorts::~PublishedDevicePorts() {
    // Left to member destruction, output_ would go first. The resets close the input before it,
    // and driver_, declared ahead of both, goes last.
    input_.reset();
    output_.reset();
}

void PublishedDevicePorts::Send(std::span<const uint8_t> message) {
    if (output_->SendLong(message) != midi::kMidiOk) failedSends_.fetch_add(1);
}

std::size_t PublishedDevicePorts::LaterErrorCount() const noexcept {
    // Messages the ring had no room for are not part of this sum.
    return failedSends_.load() + static_cast<std::size_t>(driver_->DroppedInput());
}

void PublishedDevicePorts::ShortMessage(uint8_t status, uint8_t data1, uint8_t data2) noexcept {
    const uint8_t bytes[3] = {status, data1, data2};
    // Only as many bytes as the status calls for are pushed: a program change (0xC0) has two in
    // MIDI, so data2 is left out.
    const auto length = static_cast<std::size_t>(midi::ShortMessageLength(status));
    if (received_.Push(std::span<const uint8_t>(bytes, length))) wakeup_.Notify();
}

void PublishedDevicePorts::SysExPiece(std::span<const uint8_t> piece) noexcept {
    if (received_.Push(piece)) wakeup_.Notify();
}

}  // namespace tavrix::simulator
