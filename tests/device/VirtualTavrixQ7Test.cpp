// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/VirtualTavrixQ7.h"

#include <gtest/gtest.h>

#include "device/SysExCodec.h"
#include "midi/SysExHexText.h"
#include "model/ResetPara.h"

namespace tavrix {
namespace {

using Bytes = std::vector<uint8_t>;
using Replies = std::vector<VirtualTavrixQ7::Message>;

// The editor keeps its requests as hex text, while the device takes raw bytes; this converts one
// into the other with the codec of the MIDI side.
Bytes WireBytesOf(std::string_view text) {
    Bytes bytes;
    midi::HexTextToStream(text, bytes);
    return bytes;
}

TEST(VirtualTavrixQ7, AnswersTheIdentityRequest) {
    VirtualTavrixQ7 device;
    EXPECT_EQ(device.Receive(WireBytesOf(IdentityRequestText)),
              (Replies{{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x1A, 0x34, 0x01, 0x05, 0xF7}}));
    // The two version numbers travel as plain bytes at index 7 and 8 of the reply, so a minor
    // version of 0x0A is sent as 0x0A.
    device.SetFirmwareVersion(2, 0x0A);
    EXPECT_EQ(device.Receive(WireBytesOf(IdentityRequestText)),
              (Replies{IdentityReplyMessage(2, 0x0A)}));
}

TEST(VirtualTavrixQ7, DumpRequestGivesItsBlockAndAParameterDumpReplacesIt) {
    VirtualTavrixQ7 device;
    const Replies factory = device.Receive(WireBytesOf(DumpRequestText));
    ASSERT_EQ(factory.size(), 1u);
    // Four bytes of header, 39 of data and the closing F7. Block byte 0 is therefore at index 4.
    ASSERT_EQ(factory[0].size(), 44u);
    EXPECT_EQ(factory[0], DeviceDumpMessage(FactoryParameterBlock()));
    EXPECT_EQ(factory[0][4], 0x1E);  // pad 1's note

    ParaTable table;
    ResetParaTable(table);
    // Two fields at different places of a record: the slider's value is block byte 16, the first
    // knob's channel byte 16 + 3 + 1 = 20. The device must return both in its next dump.
    table[17].Value = 64;
    table[18].Channel = 3;
    EXPECT_EQ(device.Receive(WireBytesOf(BuildDumpText(table))),
              (Replies{{0xF0, 0x34, 0x01, 0x00, 0x09, 0xF7}}));
    EXPECT_EQ(device.Block(), ParameterBlockFromTable(table));
    EXPECT_EQ(device.Receive(WireBytesOf(DumpRequestText)),
              (Replies{DeviceDumpMessage(ParameterBlockFromTable(table))}));
}

TEST(VirtualTavrixQ7, IgnoresWhatItDoesNotKnowAndEverythingWhileSilent) {
    VirtualTavrixQ7 device;
    const ParameterBlock before = device.Block();
    // A real parameter dump cut to 30 bytes. The list below also has the device's own two
    // messages, which it must not take for requests when they come back to it.
    Bytes brokenDump = WireBytesOf(BuildDumpText(ParaTable{}));
    brokenDump.resize(30);
    const std::vector<Bytes> unknown = {{0xF0, 0x43, 0x10, 0x4C, 0xF7},
                                        {0x90, 0x3C, 0x40},
                                        {},
                                        brokenDump,
                                        DumpAcknowledgementMessage(),
                                        DeviceDumpMessage(ParameterBlock{})};
    for (const Bytes& message : unknown) {
        EXPECT_TRUE(device.Receive(message).empty());
    }
    EXPECT_EQ(device.Block(), before);

    // While silent the device neither answers nor stores: the dump sent here would have replaced
    // the block. Once the silence ends it answers again without any reset.
    device.SetSilent(true);
    EXPECT_TRUE(device.Receive(WireBytesOf(IdentityRequestText)).empty());
    EXPECT_TRUE(device.Receive(WireBytesOf(BuildDumpText(ParaTable{}))).empty());
    EXPECT_EQ(device.Block(), before);
    device.SetSilent(false);
    EXPECT_EQ(device.Receive(WireBytesOf(IdentityRequestText)).size(), 1u);
}

TEST(VirtualTavrixQ7, PlaysEachControlAsItsBlockSays) {
    struct Case {
        const char* name;
        int control;
        uint8_t dataType;  // written into the block for the slider and the knobs
        uint8_t channel;
        Replies expected;
    };
    // The channel fills the low half of the status byte: a note on channel 9 is 0x99 and 0x89. A
    // program change sends the control's stored number and drops the amount, pitch bend puts the
    // amount in its high byte, and after touch has one data byte. Types 4 and 5 both send a
    // control change.
    const std::vector<Case> cases = {
        {"pad 1", 1, 0, 0, {{0x90, 0x1E, 100}, {0x80, 0x1E, 0}}},
        {"pad B8", 16, 0, 0, {{0x90, 0x2D, 100}, {0x80, 0x2D, 0}}},
        {"slider CC", 17, 4, 0, {{0xB0, 0x07, 100}}},
        {"knob 1 NOTE", 18, 0, 9, {{0x99, 0x0C, 100}, {0x89, 0x0C, 0}}},
        {"knob 2 PC", 19, 1, 2, {{0xC2, 0x0D}}},
        {"knob 3 PITCH BEND", 20, 2, 15, {{0xEF, 0x00, 100}}},
        {"knob 4 AFTER TOUCH", 21, 3, 1, {{0xD1, 100}}},
        {"knob 4 CC(Absolute)", 21, 5, 4, {{0xB4, 0x0F, 100}}},
        {"knob 1 unknown type", 18, 9, 0, {}},
        {"no control 0", 0, 0, 0, {}},
        {"no control 22", 22, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualTavrixQ7 device;
        // Only the slider and the knobs have a channel and type of their own. For a smaller
        // control number the subtraction below would wrap around.
        if (c.control >= 17 && c.control <= 21) {
            ParameterBlock block = device.Block();
            // Three bytes per control: value, channel, type. Knob 4 is control 21, so its base is
            // 16 + 3 * 4 = 28, with the channel at 29 and the type at 30.
            const std::size_t base = 16 + 3 * static_cast<std::size_t>(c.control - 17);
            block.bytes[base + 1] = c.channel;
            block.bytes[base + 2] = c.dataType;
            device.SetBlock(block);
        }
        EXPECT_EQ(device.PlayControl(c.control, 100), c.expected);
    }
}

// A note-on with velocity 0 means note-off in MIDI, so an amount of 0 is raised to 1.
TEST(VirtualTavrixQ7, GentlestPadPressStillSoundsANote) {
    VirtualTavrixQ7 device;
    EXPECT_EQ(device.PlayControl(2, 0), (Replies{{0x90, 0x1F, 1}, {0x80, 0x1F, 0}}));
}

}  // namespace
}  // namespace tavrix
