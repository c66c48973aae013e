// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "device/ParameterBlock.h"

#include <gtest/gtest.h>

#include "device/SysExCodec.h"
#include "midi/SysExHexText.h"
#include "model/ResetPara.h"

namespace tavrix {
namespace {

// Checks the conversion between the parameter table and the device's 39-byte block in both
// directions. ParameterBlockFromTable bounds each field to a data byte and BuildDumpText writes
// the block as hex text, while StoreParameterBlock puts a block back into a table. The tests start
// from a factory table or compare with one, and change single fields to see which bytes, or which
// fields, move with them.
ParaTable FactoryTable() {
    ParaTable table;
    ResetParaTable(table);
    return table;
}

TEST(BuildDumpText, FactoryTableGivesTheDeviceItsFactoryBlock) {
    const std::string text = BuildDumpText(FactoryTable());
    EXPECT_EQ(text,
              "F0 34 00 27 "
              "1E 1F 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D "
              "07 00 04 "
              "0C 00 04 0D 00 04 0E 00 04 0F 00 04 "
              "00 02 01 00 01 00 03 00 "
              "F7 00 00 00 00");
    // The text has 48 bytes: 4 of header, 39 of data, F7 and four zeros. Two digits each and 47
    // spaces between them make 143.
    EXPECT_EQ(text.size(), 143u);

    std::vector<uint8_t> wire;
    midi::HexTextToStream(text, wire);
    // One byte fewer than the text holds: the stream ends with the third zero after F7, which sits
    // at 4 + 39 = 43.
    ASSERT_EQ(wire.size(), 47u);
    EXPECT_EQ(wire[43], 0xF7);
    EXPECT_EQ(wire[44], 0x00);
    EXPECT_EQ(wire[46], 0x00);
}

TEST(ParameterBlockFromTable, BoundsEveryFieldIntoDataBytes) {
    struct Case {
        int32_t value;
        uint8_t expected;
    };
    // The values are clamped, not masked: 128 becomes 0x7F, where keeping its low seven bits would
    // give 0.
    const Case cases[] = {{-1, 0x00},  {-100000, 0x00}, {0, 0x00},    {127, 0x7F},
                          {128, 0x7F}, {255, 0x7F},     {70000, 0x7F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ParaTable table = FactoryTable();
        // The first 16 data bytes are the Values of records 1 to 16. From byte 16 on, records 17
        // to 21 take three bytes each (Value, Channel, DataType), so record 19's Channel is 16 + 2
        // * 3 + 1 = 23.
        table[3].Value = c.value;                      // data byte 2
        table[19].Channel = c.value;                   // knob 2's channel, data byte 23
        GlobalSettingsOf(table).KeyChannel = c.value;  // last data byte
        const ParameterBlock block = ParameterBlockFromTable(table);
        EXPECT_EQ(block.bytes[2], c.expected);
        EXPECT_EQ(block.bytes[23], c.expected);
        EXPECT_EQ(block.bytes[38], c.expected);
        EXPECT_EQ(block.bytes[1], 0x1F);  // neighbours untouched

        const std::string text = BuildDumpText(table);
        EXPECT_EQ(text.size(), 143u);
        // The header's four bytes take 12 characters and each data byte three, its space included,
        // so data byte 2 starts at 18.
        EXPECT_EQ(text.substr(12 + 3 * 2, 3), HexByteTexts[c.expected]);
    }
}

TEST(StoreParameterBlock, WritesOnlyTheFieldsTheBlockCarries) {
    ParaTable table = FactoryTable();
    // Marks the fields a block does not carry, so that a store that touched them would fail the
    // final comparison.
    for (int control = 1; control <= kControlCount; ++control) {
        table[control].NameEditor = "edited";
        table[control].ControlMode = 1;
        table[control].Disabled = 1;
        table[control].Global.Beat = 5;  // records 2..21 are not carried
    }
    table[4].Channel = 11;
    table[4].DataType = 3;
    // Copied after the edits and before the store, to become the expected table.
    ParaTable before = table;

    ParameterBlock block = ParameterBlockFromTable(table);
    block.bytes[16] = 0x40;  // slider Value
    block.bytes[17] = 0x09;  // slider Channel
    block.bytes[18] = 0x02;  // slider DataType: PITCH BEND
    block.bytes[0] = 0xC8;   // a byte MIDI does not allow is stored as it came
    block.bytes[37] = 0x04;  // Beat of record 1
    StoreParameterBlock(block, table);

    EXPECT_EQ(table[17].Value, 64);
    EXPECT_EQ(table[17].Channel, 9);
    EXPECT_EQ(table[17].DataType, 2);
    // Storing does not bound as building does: 0xC8 arrives as 200, above 127.
    EXPECT_EQ(table[1].Value, 200);
    EXPECT_EQ(table[1].Global.Beat, 4);

    // Repeats just the five expected changes on the copy, so the one comparison covers all the
    // other fields.
    before[17].Value = 64;
    before[17].Channel = 9;
    before[17].DataType = 2;
    before[1].Value = 200;
    before[1].Global.Beat = 4;
    EXPECT_EQ(table, before);  // nothing else moved: names, modes, pads' channel and type
}

TEST(StoreParameterBlock, FactoryBlockRestoresFactoryValuesAndKeepsNames) {
    ParaTable table;
    for (int control = 1; control <= kControlCount; ++control) {
        table[control].ParaName = "mine";
        table[control].Value = 99;
        table[control].Channel = 7;
        table[control].DataType = 1;
    }
    GlobalSettingsOf(table).Scale = 5;
    StoreParameterBlock(ParameterBlockFromTable(FactoryTable()), table);

    const ParaTable factory = FactoryTable();
    for (int control = 1; control <= kControlCount; ++control) {
        SCOPED_TRACE(control);
        EXPECT_EQ(table[control].Value, factory[control].Value);
        EXPECT_EQ(table[control].ParaName, "mine");
        // A pad has only its Value in the block, so its Channel and DataType keep the edited 7 and
        // 1. The slider and the knobs get all three back.
        if (IsPad(control)) {
            EXPECT_EQ(table[control].Channel, 7);
            EXPECT_EQ(table[control].DataType, 1);
        } else {
            EXPECT_EQ(table[control].Channel, factory[control].Channel);
            EXPECT_EQ(table[control].DataType, factory[control].DataType);
        }
    }
    EXPECT_EQ(GlobalSettingsOf(table), GlobalSettingsOf(factory));
}

}  // namespace
}  // namespace tavrix
