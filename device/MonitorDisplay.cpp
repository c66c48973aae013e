// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/MonitorDisplay.h"

namespace tavrix {

namespace {

// Picks one formatter by the base index and applies it to all three bytes, so the texts never mix
// bases; an unknown index returns before anything is formatted.
std::string DecimalText(uint8_t value) {
    return std::to_string(value);
}

std::string HexText(uint8_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // The shift gives the high digit and the mask the low one, so 5 becomes "05".
    return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

}  // namespace

std::optional<MonitorTexts> MonitorDisplay(int32_t baseIndex, const MidiShortMessage& message) {
    std::string (*format)(uint8_t);
    switch (baseIndex) {
        case kMonitorBaseDecimal:
            format = DecimalText;
            break;
        case kMonitorBaseHex:
            format = HexText;
            break;
        default:
            return std::nullopt;
    }
    return MonitorTexts{format(message.Status), format(message.Data1), format(message.Data2)};
}

}  // namespace tavrix
