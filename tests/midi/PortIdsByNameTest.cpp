// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/PortIdsByName.h"

#include <gtest/gtest.h>

namespace tavrix::midi {
namespace {

using Names = std::vector<std::string>;

// The same object serves all three calls, because its memory of earlier lists is what is tested.
// The id at index i belongs to the name at index i.
TEST(PortIdsByName, APortKeepsItsIdWhileOthersComeAndGo) {
    PortIdsByName ids;
    const std::vector<MidiPortId> first = ids.IdsOf({"Tavrix-Q7", "Microsoft GS Wavetable Synth"});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0], first[1]);

    const auto moved = ids.IdsOf({"USB MIDI Interface", "Microsoft GS Wavetable Synth"});
    EXPECT_EQ(moved[1], first[1]) << "the synthesizer moved up a place";
    EXPECT_NE(moved[0], first[0]) << "a new device gets a new id";
    EXPECT_NE(moved[0], first[1]);

    // "Tavrix-Q7" was absent from the previous list, so its id has to be kept while the device is
    // away.
    const auto back = ids.IdsOf({"Microsoft GS Wavetable Synth", "Tavrix-Q7"});
    EXPECT_EQ(back, (std::vector<MidiPortId>{first[1], first[0]})) << "a device that came back";
}

// Devices of one name are told apart by their order among themselves only.
TEST(PortIdsByName, PortsOfTheSameNameGetAnIdEach) {
    PortIdsByName ids;
    const auto twins = ids.IdsOf({"Tavrix-Q7", "Other", "Tavrix-Q7"});
    EXPECT_NE(twins[0], twins[2]);
    // Without "Other" the second twin moves from index 2 to index 1, but it is still the second of
    // its name and keeps its id.
    EXPECT_EQ(ids.IdsOf({"Tavrix-Q7", "Tavrix-Q7"}), (std::vector<MidiPortId>{twins[0], twins[2]}));
    EXPECT_TRUE(ids.IdsOf(Names{}).empty());
}

}  // namespace
}  // namespace tavrix::midi
