// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavrix {

// One MIDI short message as the monitor keeps it: the status byte and the two data bytes.
struct MidiShortMessage {
    uint8_t Status = 0;
    uint8_t Data1 = 0;
    uint8_t Data2 = 0;

    bool operator==(const MidiShortMessage&) const = default;
};

// The texts of the monitor's three value labels (status, first and second data byte).
struct MonitorTexts {
    std::string Status;
    std::string Data1;
    std::string Data2;

    bool operator==(const MonitorTexts&) const = default;
};

// Entries of the base selector.
inline constexpr int32_t kMonitorBaseDecimal = 0;
inline constexpr int32_t kMonitorBaseHex = 1;

// The display rule: base index 0 gives each value in decimal without leading zeros ("144",
// "0"), index 1 exactly two upper-case hexadecimal digits ("90", "05"). Any other index (no
// entry selected) gives no texts: the labels keep what they show.
std::optional<MonitorTexts> MonitorDisplay(int32_t baseIndex, const MidiShortMessage& message);

}  // namespace tavrix
