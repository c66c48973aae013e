// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <rtmidi/RtMidi.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "midi/driver/MidiDriver.h"
#include "midi/driver/MidiInputParser.h"

namespace tavrix::midi {

// An input port through RtMidi: each open port is an RtMidi object of its own. Input is parsed
// on RtMidi's own input thread and delivered to the receiver there.
class RtMidiInputPort final : public MidiInputPort {
  public:
    RtMidiInputPort(RtMidi::Api api, std::string clientName, MidiReceiver& receiver)
        : api_(api), clientName_(std::move(clientName)), parser_(receiver) {}
    ~RtMidiInputPort() override { Close(); }

    // Opens RtMidi's port number; kMidiNoDriver when the system cannot be reached,
    // kMidiAllocated when the port does not open.
    MidiResult Open(unsigned number);
    MidiResult Close() override;

  private:
    static void OnInput(double, std::vector<unsigned char>* message, void* self);

    const RtMidi::Api api_;
    const std::string clientName_;
    std::atomic<bool> failed_{false};
    MidiInputParser parser_;
    std::unique_ptr<RtMidiIn> midi_;
};

// An output port through RtMidi; sends from several threads and the close do not overlap.
class RtMidiOutputPort final : public MidiOutputPort {
  public:
    RtMidiOutputPort(RtMidi::Api api, std::string clientName)
        : api_(api), clientName_(std::move(clientName)) {}
    ~RtMidiOutputPort() override { Close(); }

    MidiResult Open(unsigned number);
    MidiResult Close() override;

  private:
    MidiResult Send(std::span<const uint8_t> message) override;

    const RtMidi::Api api_;
    const std::string clientName_;
    std::mutex mutex_;
    std::atomic<bool> failed_{false};
    std::unique_ptr<RtMidiOut> midi_;
};

}  // namespace tavrix::midi
