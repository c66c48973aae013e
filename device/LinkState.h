// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <atomic>
#include <cstdint>

#include "device/DetectedBy.h"

namespace tavrix {

// The connection state and the answer flags that the MIDI input thread and the window's
// thread share. Each field is read and written whole, atomically.
struct LinkState {
    // Set on the MIDI thread by the device's acknowledgement; cleared by the window.
    std::atomic<bool> FwAck{false};
    // Set on the window's thread once a device dump is in the table and shown.
    std::atomic<bool> DumpReceived{false};

    // The device is absent or was lost; false again once discovery connects it anew.
    std::atomic<bool> Disconnected{false};
    // Output port that receives the SysEx messages for the device.
    std::atomic<int32_t> DevicePort{0};
    // How discovery found the device's ports; the identity reply moves DevicePort only for
    // DetectedBy::UsbPrefix.
    std::atomic<DetectedBy> DetectMode{DetectedBy::NoPort};
    // Output port of the system's General MIDI synthesizer, 0 when none was found ...
    std::atomic<int32_t> GsPort{0};
    // ... which this tells apart from a synthesizer found at port 0. Notes are forwarded only
    // to a synthesizer that discovery found, never to an unrelated port 0.
    std::atomic<bool> GsPortFound{false};
};

}  // namespace tavrix
