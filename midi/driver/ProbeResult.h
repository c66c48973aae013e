// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>

#include "midi/driver/MidiResult.h"

namespace tavrix::midi {

// What the presence probe last found out about MIDI input port 0 (LastProbeResult).
enum class ProbeResult : int32_t {
    // Input port 0 exists, or no probe has run yet.
    PortPresent,
    // There is no input port 0 any more (the system's kMidiBadDeviceId): the port layer sends
    // nothing while this holds.
    PortGone,
    // The system could not be asked (its port listing failed); the layer goes on sending.
    ProbeFailed,
};

// The probe's result for the system's result code of asking after the port.
constexpr ProbeResult ProbeResultFor(MidiResult code) {
    if (code == kMidiOk) return ProbeResult::PortPresent;
    if (code == kMidiBadDeviceId) return ProbeResult::PortGone;
    return ProbeResult::ProbeFailed;
}

}  // namespace tavrix::midi
