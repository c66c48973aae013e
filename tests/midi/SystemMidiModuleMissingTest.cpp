// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// A program that loads the system's MIDI drivers from their module, as the editor does, in a
// folder without the module: a broken installation.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "midi/MidiDriverFactory.h"
#include "midi/MidiError.h"

namespace tavrix::midi {
namespace {

constexpr const char* kModule = "tavrix_system_midi.so";

TEST(SystemMidiModuleMissingTest, EverySystemDriverRaisesTheMissingModule) {
    for (MidiBackend backend : {MidiBackend::Alsa, MidiBackend::Jack}) {
        SCOPED_TRACE(std::string(MidiBackendName(backend)));
        try {
            CreateMidiDriver(backend);
            ADD_FAILURE() << "a driver without its module";
        } catch (const MidiError& error) {
            const std::string text = error.what();
            EXPECT_EQ(text.rfind("The editor's ALSA and JACK MIDI module cannot be loaded: ", 0),
                      0u)
                << text;
            EXPECT_NE(text.find(kModule), std::string::npos) << text;
        }
    }
    EXPECT_THROW(OpenMidiDriver(std::nullopt), MidiError);
}

}  // namespace
}  // namespace tavrix::midi
