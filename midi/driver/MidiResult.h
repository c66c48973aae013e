// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstddef>
#include <cstdint>

namespace tavrix::midi {

// The result of a call into the system's MIDI; 0 is success. The values are those the
// editor's users know from the texts of MidiErrorText, the same on every back-end.
using MidiResult = uint32_t;

inline constexpr MidiResult kMidiOk = 0;
inline constexpr MidiResult kMidiError = 1;
inline constexpr MidiResult kMidiBadDeviceId = 2;
inline constexpr MidiResult kMidiAllocated = 4;
inline constexpr MidiResult kMidiInvalidHandle = 5;
inline constexpr MidiResult kMidiNoDriver = 6;
inline constexpr MidiResult kMidiNoMemory = 7;
inline constexpr MidiResult kMidiNotSupported = 8;
inline constexpr MidiResult kMidiBadErrorNumber = 9;
inline constexpr MidiResult kMidiInvalidParam = 11;
inline constexpr MidiResult kMidiNotReady = 67;

// Longest port name a port list holds (without a terminating NUL).
inline constexpr std::size_t kMaxPortNameLength = 31;

}  // namespace tavrix::midi
