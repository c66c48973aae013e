// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "midi/MidiInputHandlers.h"
#include "midi/driver/MidiDriver.h"

namespace tavrix::midi {

// The receive state of one input port: the receiver the system delivers the port's messages to,
// which hands them to the input list's handlers with the port's index. Called on the system's
// input thread; a handler's exception is dropped here, so the port goes on receiving. The
// index follows the port when a relist moves it, while the port stays open.
class TSysExData final : public MidiReceiver {
  public:
    TSysExData(const MidiInputHandlers& handlers, int32_t index)
        : handlers_(handlers), index_(index) {}

    void ShortMessage(uint8_t status, uint8_t data1, uint8_t data2) noexcept override;
    void SysExPiece(std::span<const uint8_t> piece) noexcept override;

    // On the window's thread, while the input thread may be delivering.
    void MoveTo(int32_t index) { index_.store(index); }

  private:
    const MidiInputHandlers& handlers_;
    std::atomic<int32_t> index_;
};

}  // namespace tavrix::midi
