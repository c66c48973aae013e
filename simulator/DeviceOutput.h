// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <span>

namespace tavrix::simulator {

// Where the simulated device's messages go: its MIDI output port, or a fake in tests.
class DeviceOutput {
  public:
    virtual ~DeviceOutput() = default;
    // One complete MIDI message. Called on the simulator's main thread.
    virtual void Send(std::span<const uint8_t> message) = 0;
};

}  // namespace tavrix::simulator
