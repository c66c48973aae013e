// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <memory>
#include <span>

#include "midi/driver/MidiDriver.h"

namespace tavrix::midi {

// An output port of the Windows multimedia system, over the port that reaches the system
// (RtMidi's). A long message is one buffer there (midiOutLongMsg), so it goes out as the bytes
// are, the three zero bytes after the F7 of the editor's texts included: the message the device
// has always received on Windows. Short messages and the close go to the system's port.
class WinMmOutputPort final : public MidiOutputPort {
  public:
    explicit WinMmOutputPort(std::unique_ptr<MidiOutputPort> system) : system_(std::move(system)) {}

    // Nothing is sent for no bytes.
    MidiResult SendLong(std::span<const uint8_t> bytes) override;
    MidiResult Close() override { return system_->Close(); }

  private:
    MidiResult Send(std::span<const uint8_t> message) override;

    std::unique_ptr<MidiOutputPort> system_;
};

}  // namespace tavrix::midi
