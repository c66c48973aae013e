// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "model/ResetPara.h"
#include "presets/PresetRecord.h"
#include "tests/cli/CliRun.h"
#include "tests/presets/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace tavrix {
namespace {

using testing::CliRun;
using testing::RunCliWith;

// The stored table of a file the editor wrote, every field as stored.
ParaTable StoredIn(const std::vector<uint8_t>& bytes) {
    ParaTable table;
    for (int control = 1; control <= kControlCount; ++control) {
        // The view runs from this record to the end of the file; control 5, for example, starts at
        // 4 * 216 = 864. The bytes must hold all 21 records, as subspan and first do not check
        // that.
        const auto record = std::span<const uint8_t>(bytes).subspan(
            static_cast<std::size_t>(control - 1) * kPresetRecordSize);
        // Decoding record by record keeps values as stored. The 200 that SetUp puts into control 5
        // would come back as 127 through the editor's loader, and a change made by set would go
        // unnoticed.
        table[control] = DecodePresetRecord(record.first<kPresetRecordSize>());
    }
    return table;
}

// Keeps a preset file and the table it was written from side by side, so that a test can state the
// expected result as the original plus one change.
class SetCommand : public ::testing::Test {
  protected:
    // GoogleTest calls this before each test, and a test may call it again to put both the table
    // and the file back.
    void SetUp() override {
        ResetParaTable(original_);
        // A name unlike the default one, so that a control can be looked up by the name in the
        // file.
        original_[3].ParaName = "Kick";
        // Out of range, as a foreign program may store it: set leaves it as it is.
        original_[5].Value = 200;
        testing::WriteBytes(path_, EncodePresetFile(original_));
    }

    // The operands are views, so the strings behind them must live until the run ends. The path is
    // a member and does.
    CliRun Set(std::vector<std::string_view> operands) {
        operands.insert(operands.begin(), {"set", path_});
        return RunCliWith(operands);
    }

    testing::TemporaryFolder folder_;
    // Needs folder_ declared above it, because members are initialised in the order of their
    // declaration.
    const std::string path_ = folder_ / "stage.cus";
    ParaTable original_;
};

// Covers the ways to name a control, a field and a value, and checks both the printed line and the
// whole stored table.
TEST_F(SetCommand, ChangesTheOneFieldNamedAndSavesTheFile) {
    struct Case {
        std::vector<std::string_view> operands;
        std::string printed;  // after "PATH: "
        // Makes the same change to the expected table that the command should make to the file.
        std::function<void(ParaTable&)> change;
    };
    // The printed control name is the default one even where the file's name selected it: Kick is
    // reported as A|PAD3. Text is converted on the way in, so the euro sign's three UTF-8 bytes
    // are stored as the single byte 80, and the list text random is stored as 2.
    const std::vector<Case> cases = {
        {{"17", "Value", "64"},
         "control 17 (Slider) Value: 7 -> 64",
         [](ParaTable& t) { t[17].Value = 64; }},
        // By the name show prints, the file's or the default one, and the field in any case.
        {{"Kick", "channel", "9"},
         "control 3 (A|PAD3) Channel: 0 -> 9",
         [](ParaTable& t) { t[3].Channel = 9; }},
        {{"knob4", "DataType", "5"},
         "control 21 (Knob4) DataType: 4 -> 5",
         [](ParaTable& t) { t[21].DataType = 5; }},
        {{"1", "ParaName", "Snare \xE2\x82\xAC"},  // the euro sign is in Windows-1252
         "control 1 (A|PAD1) ParaName: \"A|PAD1\" -> \"Snare \xE2\x82\xAC\"",
         [](ParaTable& t) { t[1].ParaName = "Snare \x80"; }},
        {{"--global", "ARP MODE", "random"},
         "control 1 (A|PAD1) ARPMode: 0 -> 2",
         [](ParaTable& t) { GlobalSettingsOf(t).ARPMode = 2; }},
        {{"--global", "Beat", "5"},
         "control 1 (A|PAD1) Beat: 3 -> 5",
         [](ParaTable& t) { GlobalSettingsOf(t).Beat = 5; }},
        {{"17", "Disabled", "1"},
         "control 17 (Slider) Disabled: 0 -> 1",
         [](ParaTable& t) { t[17].Disabled = 1; }},
    };
    for (const Case& c : cases) {
        // Starts every case from the same file; otherwise the changes of earlier cases would show
        // up in the comparison.
        SetUp();
        const CliRun run = Set(c.operands);
        EXPECT_EQ(run.status, 0) << c.printed << ": " << run.err;
        EXPECT_EQ(run.out, path_ + ": " + c.printed + "\n");
        // Comparing the whole table proves that the other fields stayed as they were, control 5's
        // 200 among them.
        ParaTable expected = original_;
        c.change(expected);
        EXPECT_EQ(StoredIn(testing::ReadBytes(path_)), expected) << c.printed;
    }
}

// Both runs succeed, and the note in brackets tells the user why the file was not written.
TEST_F(SetCommand, DryRunAndAnUnchangedValueWriteNothing) {
    const auto before = testing::ReadBytes(path_);
    const CliRun dry = Set({"17", "Value", "64", "--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, path_ + ": control 17 (Slider) Value: 7 -> 64 (dry run; nothing written)\n");
    // 7 is still the stored value, because the dry run before this did not write its 64.
    const CliRun same = Set({"17", "Value", "7"});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out,
              path_ + ": control 17 (Slider) Value: 7 -> 7 (unchanged; nothing written)\n");
    EXPECT_EQ(testing::ReadBytes(path_), before);
}

// Every value is held to the bounds check applies, and every word must name something; a
// refusal leaves the file as it was.
TEST_F(SetCommand, RefusesWhatCheckWouldReportOrWhatNamesNothing) {
    struct Case {
        std::vector<std::string_view> operands;
        std::string reason;  // after "tavrix-q7-cli: PATH: "
    };
    // One character over the limit of 80. It is declared before the cases because they hold a view
    // of it.
    const std::string longName(81, 'x');
    // The first six reach the bounds of check and quote its finding. The others fail earlier, on a
    // word that names nothing or a value that cannot be stored: 12x has a trailing letter, and
    // 99999999999 does not fit into 32 bits.
    const std::vector<Case> cases = {
        {{"17", "Value", "128"},
         "refused, as check reports: control 17 (Slider) Value: 128 loads as 127"},
        {{"17", "Value", "-1"},
         "refused, as check reports: control 17 (Slider) Value: -1 is outside 0..127"},
        {{"18", "Channel", "16"},
         "refused, as check reports: control 18 (Knob1) Channel: 16 loads as 15"},
        {{"17", "DataType", "5"},
         "refused, as check reports: control 17 (Slider) DataType: 5 is outside the control's "
         "types 0..4; selecting the control makes it 4"},
        {{"2", "ControlMode", "2"},
         "refused, as check reports: control 2 (A|PAD2) ControlMode: 2 is neither 0 nor 1"},
        {{"--global", "KeyChannel", "16"},
         "refused, as check reports: control 1 (A|PAD1) KeyChannel: 16 is outside 0..15; the "
         "KEY CHANNEL box shows no selection"},
        {{"17", "Value", "12x"}, "\"12x\" is not a whole number"},
        {{"17", "Value", "99999999999"}, "\"99999999999\" is not a whole number"},
        {{"22", "Value", "1"}, "there is no control 22; the controls are 1..21"},
        {{"Snare", "Value", "1"},
         "no control is named \"Snare\"; give its number (1..21) or its name as show prints it"},
        {{"17", "Colour", "1"},
         "no field is named \"Colour\"; a control has ParaName, NameEditor, DataType, "
         "ControlMode, Value, Channel, Disabled"},
        {{"17", "ARPMode", "1"}, "ARPMode is a global setting: set FILE --global ARPMode VALUE"},
        {{"--global", "Tempo", "1"},
         "no global setting is named \"Tempo\"; they are ARPMode, ARPTime, ARPOctave, Scale, "
         "Velocity, PadMode, Beat, KeyChannel"},
        {{"--global", "ARPMode", "SIDEWAYS"},
         "\"SIDEWAYS\" is neither a number nor a text of ARP MODE"},
        {{"1", "ParaName", "\xE6\x97\xA5"},
         "\"\xE6\x97\xA5\" holds characters that a preset cannot store (Windows-1252)"},
        {{"1", "NameEditor", longName}, "a name holds at most 80 characters, not 81"},
    };
    // One copy serves all cases, since no refusal may write. For the same reason the loop does not
    // call SetUp again.
    const auto before = testing::ReadBytes(path_);
    for (const Case& c : cases) {
        const CliRun run = Set(c.operands);
        // A refused value exits with 1, like a file error, and not with the 2 of a wrong command
        // line.
        EXPECT_EQ(run.status, 1) << c.reason;
        EXPECT_EQ(run.err, "tavrix-q7-cli: " + path_ + ": " + c.reason + "\n");
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    EXPECT_EQ(testing::ReadBytes(path_), before);
}

// An empty file has 0 of 21 records, so there is no record to edit. The command must neither fill
// the file nor create a missing one.
TEST_F(SetCommand, EditsOnlyAPresetFile) {
    const std::string empty = folder_ / "empty.cus";
    testing::WriteText(empty, "");
    const CliRun run = RunCliWith({"set", empty, "17", "Value", "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tavrix-q7-cli: " + empty +
                           ": not a preset file: file: 0 whole records of 21; controls 1..21 "
                           "keep what the editor held (zero on a fresh start)\n");
    // Still empty: the refusal did not turn it into a preset.
    EXPECT_EQ(testing::ReadText(empty), "");

    const std::string missing = folder_ / "missing.cus";
    const CliRun none = RunCliWith({"set", missing, "17", "Value", "1"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "tavrix-q7-cli: " + missing + ": File not found\n");
}

}  // namespace
}  // namespace tavrix
