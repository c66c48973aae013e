// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "presets/PresetRecord.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tavrix {
namespace {

// Fixes the byte layout of a preset record and of a whole file. DistinctRecord supplies fields
// whose bytes reveal a wrong offset or byte order; the layout test compares them at literal
// offsets and the round trip decodes them again. Other tests build oversized names from both
// sides, by encoding long strings and by writing false length bytes, since either direction has to
// stop at 80 bytes.
TParaRecord DistinctRecord() {
    TParaRecord record;
    record.ParaName = "Kick";
    record.NameEditor = "Caf\xE9";  // "Café" in Windows-1252
    record.DataType = 0x01020304;
    record.ControlMode = -2;
    record.Value = 127;
    record.Channel = 15;
    record.Disabled = 1;
    record.Global = {3, 5, 4, -1, 2, 1, 0x0A0B0C0D, 15};
    return record;
}

TEST(PresetRecordTest, FieldsSitAtTheirOffsetsLittleEndian) {
    const auto bytes = EncodePresetRecord(DistinctRecord());

    // Collects the offsets compared below, so that the last loop can demand zero in all the
    // others.
    std::set<std::size_t> checked;
    auto expectBytes = [&](std::size_t offset, std::initializer_list<uint8_t> expected) {
        std::size_t i = offset;
        for (uint8_t b : expected) {
            EXPECT_EQ(bytes[i], b) << "offset " << i;
            checked.insert(i++);
        }
    };
    expectBytes(0, {4, 'K', 'i', 'c', 'k'});
    // A name field is one length byte plus 80 bytes of text, which puts the second name at 81 and
    // its end at 162. Two alignment bytes then bring the first integer to 164, a multiple of 4.
    expectBytes(81, {4, 'C', 'a', 'f', 0xE9});
    expectBytes(164, {0x04, 0x03, 0x02, 0x01});  // DataType
    expectBytes(168, {0xFE, 0xFF, 0xFF, 0xFF});  // ControlMode -2
    expectBytes(172, {127, 0, 0, 0});            // Value
    expectBytes(176, {15, 0, 0, 0});             // Channel
    expectBytes(180, {1, 0, 0, 0});              // Disabled
    expectBytes(184, {3, 0, 0, 0});              // ARPMode
    expectBytes(188, {5, 0, 0, 0});              // ARPTime
    expectBytes(192, {4, 0, 0, 0});              // ARPOctave
    expectBytes(196, {0xFF, 0xFF, 0xFF, 0xFF});  // Scale -1
    expectBytes(200, {2, 0, 0, 0});              // Velocity
    expectBytes(204, {1, 0, 0, 0});              // PadMode
    expectBytes(208, {0x0D, 0x0C, 0x0B, 0x0A});  // Beat
    expectBytes(212, {15, 0, 0, 0});             // KeyChannel

    // Name tails and the alignment bytes are zero.
    for (std::size_t i = 0; i < kPresetRecordSize; ++i) {
        if (!checked.contains(i)) {
            EXPECT_EQ(bytes[i], 0) << "offset " << i;
        }
    }
}

TEST(PresetRecordTest, DecodeGivesBackWhatWasEncoded) {
    const TParaRecord record = DistinctRecord();
    // DataType 0x01020304 comes back whole, so decoding applies no upper bounds; those belong to
    // loading a file.
    EXPECT_EQ(DecodePresetRecord(EncodePresetRecord(record)), record);
}

TEST(PresetRecordTest, NamesLongerThanTheFieldAreCutTo80Bytes) {
    TParaRecord record;
    // Of these 95 characters the field keeps 75 times 'a' and 5 times 'b', so byte 80, the last of
    // the field, must be 'b'.
    record.ParaName = std::string(75, 'a') + std::string(20, 'b');
    record.NameEditor = std::string(81, 'n');
    const auto bytes = EncodePresetRecord(record);

    EXPECT_EQ(bytes[0], 80);
    EXPECT_EQ(bytes[81], 80);
    EXPECT_EQ(bytes[80], 'b');
    EXPECT_EQ(bytes[162], 0);  // the cut name does not run into the alignment bytes
    const TParaRecord decoded = DecodePresetRecord(bytes);
    EXPECT_EQ(decoded.ParaName, record.ParaName.substr(0, 80));
    EXPECT_EQ(decoded.NameEditor, std::string(80, 'n'));
}

TEST(PresetRecordTest, StoredNameLengthAbove80ReadsTheFirst80Bytes) {
    std::array<uint8_t, kPresetRecordSize> bytes{};
    bytes[0] = 200;
    // The letters vary with the position, which exposes a start off by one: byte 1 is 'B' and byte
    // 80 is 'C', as 80 % 26 is 2.
    for (std::size_t i = 1; i <= 80; ++i) bytes[i] = static_cast<uint8_t>('A' + i % 26);
    bytes[81] = 255;
    for (std::size_t i = 82; i < 162; ++i) bytes[i] = 'z';

    const TParaRecord decoded = DecodePresetRecord(bytes);
    // The test stops here on a wrong size, because front() and back() are undefined for an empty
    // string.
    ASSERT_EQ(decoded.ParaName.size(), 80u);
    EXPECT_EQ(decoded.ParaName.front(), 'B');
    EXPECT_EQ(decoded.ParaName.back(), static_cast<char>('A' + 80 % 26));
    EXPECT_EQ(decoded.NameEditor, std::string(80, 'z'));
}

TEST(PresetRecordTest, FileHoldsTheRecordsInControlOrder) {
    ParaTable table;
    for (int control = 1; control <= kControlCount; ++control) {
        table[control].ParaName = "C" + std::to_string(control);
        table[control].Value = control;
    }
    const std::vector<uint8_t> file = EncodePresetFile(table);

    // The loop below copies 216 bytes for each control, so a shorter file must end the test before
    // it reads past the end.
    ASSERT_EQ(file.size(), kPresetFileSize);
    EXPECT_EQ(kPresetFileSize, 4536u);
    for (int control = 1; control <= kControlCount; ++control) {
        // Control 1 starts at byte 0, control 2 at 216 and control 21 at 4320.
        const auto start = file.begin() + (control - 1) * static_cast<long>(kPresetRecordSize);
        std::array<uint8_t, kPresetRecordSize> record;
        std::copy_n(start, kPresetRecordSize, record.begin());
        EXPECT_EQ(DecodePresetRecord(record), table[control]) << "control " << control;
    }
}

}  // namespace
}  // namespace tavrix
