// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstddef>

#include "simulator/DeviceOutput.h"

namespace tavrix::simulator {

// The simulated device's two ports on the system's MIDI: an input and an output port, both
// named kPortName. What arrives on the input goes, as the system delivers it, into the ring
// given to the implementation, which then notifies the wake-up pipe.
class DevicePorts : public DeviceOutput {
  public:
    static constexpr const char* kPortName = "Tavrix-Q7";
    // Room in the ring: far more than the device's protocol ever has in flight.
    static constexpr std::size_t kRingBytes = std::size_t{1} << 16;

    // Messages lost after the ports were opened: no room in a queue, or a MIDI error.
    virtual std::size_t LaterErrorCount() const noexcept = 0;
};

}  // namespace tavrix::simulator
