// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "simulator/RtMidiDevicePorts.h"

#include <stdexcept>

namespace tavrix::simulator {

// Runs the device's ports on RtMidi and turns its callbacks into ring entries and error counts.
// The constructor opens the input, then the output, and checks after each whether OnError has
// recorded a failure. Once opened_ is set, errors no longer throw but add to laterErrors_.
// Incoming messages pass from OnInput into the ring, and Send writes directly to the output.
RtMidiDevicePorts::RtMidiDevicePorts(RtMidi::Api api, midi::MessageRing& received,
                                     const WakeupPipe& wakeup)
    : received_(received), wakeup_(wakeup) {
    try {
        input_ = std::make_unique<RtMidiIn>(api, kPortName);
        // Set before the port is opened, because RtMidi then reports errors to the callback
        // instead of throwing. Errors from creating the RtMidi object itself still throw and are
        // caught below.
        input_->setErrorCallback(&RtMidiDevicePorts::OnError, this);
        // RtMidi ignores SysEx, timing and active sensing messages by default; false lets all
        // three through.
        input_->ignoreTypes(false, false, false);
        // Set before the port opens, so that no early message lands in RtMidi's own queue, which
        // nothing here reads.
        input_->setCallback(&RtMidiDevicePorts::OnInput, this);
        input_->openVirtualPort(kPortName);
        ThrowIfOpeningFailed("input port");

        output_ = std::make_unique<RtMidiOut>(api, kPortName);
        output_->setErrorCallback(&RtMidiDevicePorts::OnError, this);
        output_->openVirtualPort(kPortName);
        ThrowIfOpeningFailed("output port");
        opened_ = true;
    } catch (const RtMidiError& error) {
        throw std::runtime_error(std::string("cannot open the MIDI ports: ") + error.what());
    }
}

RtMidiDevicePorts::~RtMidiDevicePorts() {
    if (output_) output_->closePort();
    if (input_) {
        input_->closePort();
        input_->cancelCallback();
    }
}

void RtMidiDevicePorts::ThrowIfOpeningFailed(const char* what) {
    // With an error callback set, openVirtualPort returns normally even on failure, so the
    // recorded text is the only sign of it.
    if (!openingError_.empty()) {
        throw std::runtime_error(std::string("cannot open the ") + what + " \"" + kPortName +
                                 "\": " + openingError_);
    }
}

void RtMidiDevicePorts::Send(std::span<const uint8_t> message) {
    try {
        output_->sendMessage(message.data(), message.size());
    } catch (const RtMidiError&) {
        laterErrors_.fetch_add(1);
    }
}

void RtMidiDevicePorts::OnInput(double, std::vector<unsigned char>* message, void* self) noexcept {
    auto& ports = *static_cast<RtMidiDevicePorts*>(self);
    // A message of 256 bytes still passes; one of 257 is dropped and counted.
    if (message->size() > kLongestMessage) {
        ports.laterErrors_.fetch_add(1);
        return;
    }
    ports.received_.Push(std::span<const uint8_t>(message->data(), message->size()));
    ports.wakeup_.Notify();
}

void RtMidiDevicePorts::OnError(RtMidiError::Type type, const std::string& text, void* self) {
    auto& ports = *static_cast<RtMidiDevicePorts*>(self);
    const bool warning = type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING;
    // The thread is compared first, so RtMidi's own thread never reads opened_. That is why
    // opened_ can be a plain bool; keep this order.
    if (std::this_thread::get_id() == ports.ownerThread_ && !ports.opened_ && !warning) {
        ports.openingError_ = text;
    } else if (!warning) {
        ports.laterErrors_.fetch_add(1);
    }
}

}  // namespace tavrix::simulator
