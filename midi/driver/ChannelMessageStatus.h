// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>

namespace tavrix::midi {

// The status byte of a channel message: its kind in the upper four bits, its channel (0..15)
// in the lower four.
inline constexpr uint8_t kNoteOffStatus = 0x80;
inline constexpr uint8_t kNoteOnStatus = 0x90;
inline constexpr uint8_t kControlChangeStatus = 0xB0;
inline constexpr uint8_t kProgramChangeStatus = 0xC0;
inline constexpr uint8_t kChannelPressureStatus = 0xD0;
inline constexpr uint8_t kPitchBendStatus = 0xE0;

constexpr uint8_t StatusKind(uint8_t status) {
    return status & 0xF0;
}
constexpr int32_t StatusChannel(uint8_t status) {
    return status & 0x0F;
}
constexpr uint8_t ChannelStatus(uint8_t kind, int32_t channel) {
    return static_cast<uint8_t>(kind | (channel & 0x0F));
}

}  // namespace tavrix::midi
