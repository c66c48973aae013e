// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <atomic>
#include <cstdint>

namespace tavrix {

// The connection state and the answer flags that the MIDI input thread and the window's
// thread share. Each field is one whole word, read and written atomically.
struct LinkState {
    // Set to 1 on the MIDI thread by the device's acknowledgement; cleared by the window.
    std::atomic<int32_t> FwAck{0};
    // Set to 1 on the window's thread once a device dump is in the table and shown.
    std::atomic<int32_t> DumpReceived{0};

    // 1 = the device is absent or was lost; 0 again once discovery connects it anew.
    std::atomic<int32_t> Disconnected{0};
    // Output port that receives the SysEx messages for the device.
    std::atomic<int32_t> DevicePort{0};
    // How the device's ports were found: 0 none, 1 by the exact name, 2 by the "USB" prefix.
    std::atomic<int32_t> DetectMode{0};
    // Output port of the system's General MIDI synthesizer, 0 when none was found ...
    std::atomic<int32_t> GsPort{0};
    // ... which this tells apart from a synthesizer found at port 0. Notes are forwarded only
    // to a synthesizer that discovery found, never to an unrelated port 0.
    std::atomic<bool> GsPortFound{false};
};

}  // namespace tavrix
