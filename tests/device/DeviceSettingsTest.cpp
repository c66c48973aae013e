// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/DeviceSettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/ScopedEnvironmentVariable.h"

namespace tavrix {
namespace {

// The settings are the variables as written, an unset one empty; checking them is for those
// who use them.
TEST(ReadDeviceSettings, TakesBothVariablesAsWritten) {
    struct Case {
        std::optional<std::string> midi;
        std::optional<std::string> usb;
    };
    const Case cases[] = {{"jack", "present"}, {std::nullopt, std::nullopt}, {"serial", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.midi.value_or("(unset)") + ", " + c.usb.value_or("(unset)"));
        const testing::ScopedEnvironmentVariable midi("TAVRIX_Q7_MIDI", c.midi);
        const testing::ScopedEnvironmentVariable usb("TAVRIX_Q7_USB", c.usb);
        const DeviceSettings settings = ReadDeviceSettings();
        EXPECT_EQ(settings.midiBackend, c.midi.value_or(""));
        EXPECT_EQ(settings.usbInventory, c.usb.value_or(""));
    }
}

}  // namespace
}  // namespace tavrix
