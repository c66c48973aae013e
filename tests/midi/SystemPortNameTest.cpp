// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/SystemPortName.h"

#include <gtest/gtest.h>

namespace tavrix::midi {
namespace {

// Pins how the system's full port name is taken apart into client and port, and how a name is cut
// to the length limit. ALSA and JACK names go through separate functions because only ALSA names
// end in a numeric address that has to come off first. Both functions fill the same MidiPortInfo,
// so one table serves both, with a flag choosing the function. The cutting is tested on its own,
// with plain strings.
TEST(SystemPortName, FullNamesSplitIntoClientAndPort) {
    struct Case {
        bool jack;
        const char* fullName;
        const char* clientName;
        const char* portName;
    };
    // The split is at the first colon, so later ones stay in the port name, as in "Synth input
    // port (812:0)". For ALSA the trailing address goes first: "Lone 3:0" becomes "Lone", which
    // has no colon left and so no client. In "Name with 12:ab" the end is not numeric, so nothing
    // is removed and the colon divides the name.
    const Case cases[] = {
        {false, "Tavrix-Q7:Tavrix-Q7 MIDI 1 20:0", "Tavrix-Q7", "Tavrix-Q7 MIDI 1"},
        {false, "FLUID Synth (812):Synth input port (812:0) 129:0", "FLUID Synth (812)",
         "Synth input port (812:0)"},
        {false, "Lone 3:0", "", "Lone"},
        {false, "Name with 12:ab", "Name with 12", "ab"},
        {true, "a2j:Tavrix-Q7 [24] (capture): Tavrix-Q7 MIDI 1", "a2j",
         "Tavrix-Q7 [24] (capture): Tavrix-Q7 MIDI 1"},
        {true, "Midi-Bridge:Tavrix-Q7:(capture_0) Tavrix-Q7 MIDI 1", "Midi-Bridge",
         "Tavrix-Q7:(capture_0) Tavrix-Q7 MIDI 1"},
        {true, "system", "", "system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullName);
        const MidiPortInfo port = c.jack ? JackPortNames(c.fullName) : AlsaPortNames(c.fullName);
        EXPECT_EQ(port.fullName, c.fullName);
        EXPECT_EQ(port.clientName, c.clientName);
        EXPECT_EQ(port.portName, c.portName);
        EXPECT_TRUE(port.aliases.empty());
    }
    // Aliases come from the second argument and are passed on whole, not split like the full name.
    EXPECT_EQ(JackPortNames("system:midi_capture_1", {"alsa_pcm:Tavrix-Q7/midi_capture_1"}).aliases,
              (std::vector<std::string>{"alsa_pcm:Tavrix-Q7/midi_capture_1"}));
}

TEST(SystemPortName, LongNamesAreCutWithoutSplittingACharacter) {
    struct Case {
        const char* system;
        const char* shown;
    };
    // The limit is 31 bytes, not characters. Thirty digits and a two-byte character make 32; a cut
    // at 31 would leave half the character, so all of it goes and 30 bytes remain. With 29 digits
    // the same character ends exactly at byte 31 and stays, and only the x is lost.
    const Case cases[] = {
        {"Short", "Short"},
        {"0123456789012345678901234567890", "0123456789012345678901234567890"},  // 31 bytes
        {"0123456789012345678901234567890X", "0123456789012345678901234567890"},
        {"012345678901234567890123456789\xC3\xA9", "012345678901234567890123456789"},
        {"01234567890123456789012345678\xC3\xA9x", "01234567890123456789012345678\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        EXPECT_EQ(PortNameWithinLimit(c.system), c.shown);
    }
}

}  // namespace
}  // namespace tavrix::midi
