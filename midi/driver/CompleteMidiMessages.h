// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace tavrix::midi {

// Calls emit once for every complete MIDI message in bytes, in order: a SysEx message from its
// F0 through its F7, a channel or system common message with all its data bytes, a real-time
// byte on its own (also from inside a SysEx message). Data bytes without a status byte before
// them are dropped (no running status), and so are an unfinished message at the end and a
// SysEx message cut off by another status byte. This is what ALSA's MIDI encoder sends; long
// messages are sent this way on every system whose events are single MIDI messages (see
// MidiOutputPort::SendLong), so that peers there never see the zero bytes that follow the F7 of
// every text the editor builds.
//
// The span passed to emit is valid only during the call.
void ForEachCompleteMessage(std::span<const uint8_t> bytes,
                            const std::function<void(std::span<const uint8_t>)>& emit);

// The length of the message that status begins (1 to 3); 0 for a data byte, F0 and F7.
int ShortMessageLength(uint8_t status);

inline constexpr uint8_t kSysExStart = 0xF0;
inline constexpr uint8_t kSysExEnd = 0xF7;

constexpr bool IsStatusByte(uint8_t b) {
    return b >= 0x80;
}
// Timing clock, start, stop, active sensing and the rest: allowed anywhere, also inside SysEx.
constexpr bool IsRealTimeByte(uint8_t b) {
    return b >= 0xF8;
}

}  // namespace tavrix::midi
