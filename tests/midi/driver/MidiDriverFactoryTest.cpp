// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/driver/MidiDriverFactory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "midi/driver/MidiError.h"
#include "midi/virtual/VirtualMidiDriver.h"

namespace tavrix::midi {
namespace {

// Checks the way from a setting's text to an open driver. NamedMidiBackend turns the text into an
// optional backend or throws, ChooseMidiBackend settles an optional one to a definite backend, and
// OpenMidiDriver or CreateMidiDriver makes the driver for it. The tests share no state and can run
// in any order.
TEST(MidiBackendSetting, NamesTheBackend) {
    const std::pair<const char*, MidiBackend> cases[] = {{"alsa", MidiBackend::Alsa},
                                                         {"jack", MidiBackend::Jack},
                                                         {"winmm", MidiBackend::WinMm},
                                                         {"virtual", MidiBackend::Virtual}};
    for (const auto& [value, backend] : cases) {
        EXPECT_EQ(ChooseMidiBackend(NamedMidiBackend(value)), backend) << value;
        // The way back: a backend's name must be the same text that selects it.
        EXPECT_EQ(MidiBackendName(backend), value);
    }
}

// Unset, the editor's system is what the machine has: the one ChooseMidiBackend names, and the
// driver opened is of that system.
TEST(MidiBackendSetting, EmptyOpensWhatTheSystemHas) {
    EXPECT_EQ(NamedMidiBackend(""), std::nullopt);
    const OpenedMidiDriver opened = OpenMidiDriver(std::nullopt);
    ASSERT_NE(opened.driver, nullptr);
    EXPECT_EQ(opened.backend, ChooseMidiBackend(std::nullopt));
    // Compares two truths, so it holds on any machine: the driver is the virtual one exactly when
    // the reported backend says so.
    EXPECT_EQ(dynamic_cast<VirtualMidiDriver*>(opened.driver.get()) != nullptr,
              opened.backend == MidiBackend::Virtual);
}

TEST(MidiBackendSetting, AnUnknownValueNamesTheAllowedOnes) {
    try {
        NamedMidiBackend("coreaudio");
        // Reached only if nothing was thrown; without it the test would pass silently.
        ADD_FAILURE() << "no error";
    } catch (const MidiError& e) {
        const std::string text = e.what();
        for (const char* word :
             {"TAVRIX_Q7_MIDI", "coreaudio", "alsa", "jack", "winmm", "virtual"}) {
            // Looks for each word separately, leaving the message's wording and order free to
            // change.
            EXPECT_NE(text.find(word), std::string::npos) << text;
        }
    }
}

TEST(CreateMidiDriver, VirtualHasNoPorts) {
    const auto driver = CreateMidiDriver(MidiBackend::Virtual);
    ASSERT_NE(dynamic_cast<VirtualMidiDriver*>(driver.get()), nullptr);
    std::vector<MidiPortInfo> ports;
    // Having no ports is a success with an empty list, not an error.
    EXPECT_EQ(driver->ListInputs(ports), kMidiOk);
    EXPECT_TRUE(ports.empty());
    EXPECT_EQ(driver->ListOutputs(ports), kMidiOk);
    EXPECT_TRUE(ports.empty());
}

}  // namespace
}  // namespace tavrix::midi
