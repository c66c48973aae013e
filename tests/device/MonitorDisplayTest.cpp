// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/MonitorDisplay.h"

#include <gtest/gtest.h>

namespace tavrix {
namespace {

// Turns the status and the two data bytes of a short MIDI message into texts, in decimal without
// padding or in hex as two capital digits: 0x05 gives "5" or "05". A base that is neither of the
// two, here -1 and 2, gives no texts.
TEST(MonitorDisplayTest, ShowsEachByteInTheChosenBaseOrKeepsTheLabels) {
    const struct {
        int32_t base;
        MidiShortMessage message;
        std::optional<MonitorTexts> shown;
    } cases[] = {
        {kMonitorBaseDecimal, {0x90, 0x3C, 0x64}, MonitorTexts{"144", "60", "100"}},
        {kMonitorBaseHex, {0x90, 0x3C, 0x64}, MonitorTexts{"90", "3C", "64"}},
        {kMonitorBaseDecimal, {0x00, 0x05, 0xFF}, MonitorTexts{"0", "5", "255"}},
        {kMonitorBaseHex, {0x00, 0x05, 0xFF}, MonitorTexts{"00", "05", "FF"}},
        {kMonitorBaseHex, {0xF8, 0x0A, 0xAB}, MonitorTexts{"F8", "0A", "AB"}},
        {-1, {0x90, 0x3C, 0x64}, std::nullopt},
        {2, {0x90, 0x3C, 0x64}, std::nullopt},
    };
    for (const auto& c : cases) {
        // The cast prints the status as a number, not as a character.
        SCOPED_TRACE(testing::Message()
                     << "base " << c.base << " status " << int{c.message.Status});
        EXPECT_EQ(MonitorDisplay(c.base, c.message), c.shown);
    }
}

}  // namespace
}  // namespace tavrix
