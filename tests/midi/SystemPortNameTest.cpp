#include "midi/SystemPortName.h"

#include <gtest/gtest.h>

namespace tavrix::midi {
namespace {

struct NameCase {
    const char* system;
    const char* shown;
};

TEST(SystemPortName, AlsaShowsTheNameAUserKnows) {
    const NameCase cases[] = {
        {"Tavrix-Q7:Tavrix-Q7 MIDI 1 20:0", "Tavrix-Q7"},
        {"Tavrix-Q7:Tavrix-Q7 MIDI 2 20:1", "Tavrix-Q7 MIDI 2"},
        {"USB MIDI Interface:USB MIDI Interface MIDI 1 24:0", "USB MIDI Interface"},
        {"Tavrix-Q7:Tavrix-Q7 128:0", "Tavrix-Q7"},  // a program's port named like itself
        {"Midi Through:Midi Through Port-0 14:0", "Midi Through Port-0"},
        {"FLUID Synth (812):Synth input port (812:0) 129:0", "FLUID Synth (812):Synth input p"},
        {"TiMidity:TiMidity port 0 128:0", "TiMidity port 0"},
        {"Lone 3:0", "Lone"},
        {"Name with 12:ab", "Name with 12:ab"},  // not ALSA's numbers
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.system);
        EXPECT_EQ(AlsaPortDisplayName(c.system), c.shown);
    }
}

TEST(SystemPortName, JackShowsThePortsShortName) {
    const NameCase cases[] = {
        {"Tavrix-Q7:Tavrix-Q7", "Tavrix-Q7"},
        {"a2j:Midi Through [14] (capture): Midi Through Port-0", "Midi Through [14] (capture): Mi"},
        {"system", "system"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.system);
        EXPECT_EQ(JackPortDisplayName(c.system), c.shown);
    }
}

TEST(SystemPortName, LongNamesAreCutWithoutSplittingACharacter) {
    const NameCase cases[] = {
        {"Short", "Short"},
        {"0123456789012345678901234567890", "0123456789012345678901234567890"},  // 31 bytes
        {"0123456789012345678901234567890X", "0123456789012345678901234567890"},
        {"012345678901234567890123456789\xC3\xA9", "012345678901234567890123456789"},
        {"01234567890123456789012345678\xC3\xA9x", "01234567890123456789012345678\xC3\xA9"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.system);
        EXPECT_EQ(PortNameWithinLimit(c.system), c.shown);
    }
}

}  // namespace
}  // namespace tavrix::midi
