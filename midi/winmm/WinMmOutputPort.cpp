// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/winmm/WinMmOutputPort.h"

namespace tavrix::midi {

MidiResult WinMmOutputPort::SendLong(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return kMidiOk;
    return system_->SendSysEx(bytes);
}

// SendSysEx hands any message to the system's port as it is.
MidiResult WinMmOutputPort::Send(std::span<const uint8_t> message) {
    return system_->SendSysEx(message);
}

}  // namespace tavrix::midi
