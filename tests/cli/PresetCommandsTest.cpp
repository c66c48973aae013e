// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "model/ResetPara.h"
#include "presets/PresetFile.h"
#include "presets/PresetRecord.h"
#include "tests/cli/CliRun.h"
#include "tests/presets/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace tavrix {
namespace {

using testing::CliRun;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::RunCliWith;

// Offsets inside a stored record, as a foreign program would write them.
constexpr std::size_t kParaNameAt = 0;
// The tests patch stored bytes at these offsets to produce values the encoder would not be asked
// to write. Each field is a four-byte integer, counted from the start of its control's record.
constexpr std::size_t kDataTypeAt = 164;
constexpr std::size_t kControlModeAt = 168;
constexpr std::size_t kValueAt = 172;
constexpr std::size_t kChannelAt = 176;
// This one and kKeyChannelAt belong to the global settings. They count in record 1; the same bytes
// in record 2 are stored but not checked, as the flags and globals case below shows.
constexpr std::size_t kARPModeAt = 184;
constexpr std::size_t kKeyChannelAt = 212;

ParaTable FactoryTable() {
    ParaTable table;
    ResetParaTable(table);
    return table;
}

// Overwrites one field of an encoded file, lowest byte first. Control 17's Value lies at 16 * 216
// + 172 = 3628, and 200 is stored there as C8 00 00 00. The vector must already reach past that
// place, because nothing here grows it or checks the index.
void PutInt32(std::vector<uint8_t>& bytes, int control, std::size_t offset, int32_t value) {
    // Controls count from 1 while records count from 0.
    const std::size_t at = static_cast<std::size_t>(control - 1) * kPresetRecordSize + offset;
    for (std::size_t i = 0; i < 4; ++i) {
        // Going through uint32_t makes the shift work on the two's complement pattern, so -3
        // becomes FD FF FF FF.
        bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    }
}

// Gives each test its own folder and two ways to fill it: a table encoded as the editor does it,
// or raw bytes that a test has altered first.
class PresetCommands : public ::testing::Test {
  protected:
    // Returns the full path, so that a call can stand directly in a command's argument list.
    // Writing the same name again replaces the content, which the loop over damaged files relies
    // on.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = folder_ / name;
        testing::WriteBytes(path, bytes);
        return path;
    }
    std::string WriteTable(const std::string& name, const ParaTable& table) {
        return Write(name, EncodePresetFile(table));
    }

    testing::TemporaryFolder folder_;
};

// The factory table has known values for every control, so whole rows can be compared, column
// spacing included.
TEST_F(PresetCommands, ShowGivesTheWindowsView) {
    const std::string path = WriteTable("factory.cus", FactoryTable());
    const CliRun run = RunCliWith({"show", path});
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.err, IsEmpty());
    EXPECT_THAT(run.out,
                HasSubstr("Control  Name                  Type          Value  Channel\n"));
    // The window hides type and channel of the pads.
    EXPECT_THAT(run.out, HasSubstr("\n3        A|PAD3                -             32     -\n"));
    // The leading line break ties the match to the start of a row; without it the number could
    // match inside another column.
    EXPECT_THAT(run.out, HasSubstr("\n17       Slider                CC            7      0\n"));
    EXPECT_THAT(run.out, HasSubstr("\n18       Knob1                 CC(Relative)  12     0\n"));
    // Each caption is looked up separately, so this loop does not fix the order of the global
    // settings.
    for (const char* line : {"ARP MODE     UP\n", "ARP TIME     1/4\n", "ARP OCTAVE   1\n",
                             "SCALE        NORM\n", "VELOCITY     NORM\n", "PAD MODE     PAD\n",
                             "BEAT TYPE    4 beat\n", "KEY CHANNEL  0\n"}) {
        EXPECT_THAT(run.out, HasSubstr(line));
    }
}

// Two bounds apply in turn: loading cuts high values to a common limit, then selecting a control
// cuts its type to that control's own list. Negative values pass through both and show as no
// selection.
TEST_F(PresetCommands, ShowAppliesTheBoundsOfLoadingAndSelecting) {
    std::vector<uint8_t> bytes = EncodePresetFile(FactoryTable());
    // The 6 left by loading is still past the slider's last type, 4, which prints as CC.
    PutInt32(bytes, 17, kDataTypeAt, 9);  // loads as 6, selecting the slider makes it 4
    PutInt32(bytes, 17, kChannelAt, 20);  // loads as 15
    PutInt32(bytes, 19, kDataTypeAt, 5);  // a knob's sixth type
    PutInt32(bytes, 20, kChannelAt, -1);  // no channel box selection
    PutInt32(bytes, 21, kValueAt, 300);   // loads as 127
    // Written to record 1, where the global settings are read from.
    PutInt32(bytes, 1, kARPModeAt, 4);    // beyond the ARP MODE list
    // Out-of-range fields do not make show fail; it prints what the editor would display and exits
    // with 0.
    const CliRun run = RunCliWith({"show", Write("bounded.cus", bytes)});
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("\n17       Slider                CC            7      15\n"));
    EXPECT_THAT(run.out, HasSubstr("\n19       Knob2                 CC(Absolute)  13     0\n"));
    // The -1 is not raised to 0, so the row has no channel to print.
    EXPECT_THAT(run.out,
                HasSubstr("\n20       Knob3                 CC(Relative)  14     (none)\n"));
    EXPECT_THAT(run.out, HasSubstr("\n21       Knob4                 CC(Relative)  127    0\n"));
    EXPECT_THAT(run.out, HasSubstr("ARP MODE     (none)\n"));
}

// The JSON carries the stored number beside its text, so a script can still see a value that has
// no text.
TEST_F(PresetCommands, ShowJsonCarriesTheSameViewForScripts) {
    ParaTable table = FactoryTable();
    // The name is held in Windows-1252, and the output must be UTF-8: E9 comes out as C3 A9. The
    // quotes check the JSON escaping.
    table[2].ParaName = "Kick \"big\" caf\xE9";  // Windows-1252 e acute
    // 7 matches no entry of the SCALE list, so the number is kept and the text becomes null.
    GlobalSettingsOf(table).Scale = 7;
    const CliRun run = RunCliWith({"show", "--json", WriteTable("t.cus", table)});
    EXPECT_EQ(run.status, 0);
    // A pad keeps its type and channel here, although the text view prints dashes for them;
    // typeAndChannelShown tells the two cases apart.
    EXPECT_THAT(run.out,
                HasSubstr("{\"control\": 2, \"name\": \"Kick \\\"big\\\" caf\xC3\xA9\", "
                          "\"dataType\": 0, \"type\": \"NOTE\", \"value\": 31, \"channel\": 0, "
                          "\"typeAndChannelShown\": false}"));
    EXPECT_THAT(run.out, HasSubstr("{\"control\": 18, \"name\": \"Knob1\", \"dataType\": 4, "
                                   "\"type\": \"CC(Relative)\", \"value\": 12, \"channel\": 0, "
                                   "\"typeAndChannelShown\": true}"));
    EXPECT_THAT(run.out, HasSubstr("{\"field\": \"ARPTime\", \"caption\": \"ARP TIME\", "
                                   "\"value\": 2, \"text\": \"1/4\"}"));
    EXPECT_THAT(run.out, HasSubstr("{\"field\": \"Scale\", \"caption\": \"SCALE\", "
                                   "\"value\": 7, \"text\": null}"));
    // The first and last characters show that the output is one object closed by a line end, with
    // no heading around it.
    EXPECT_EQ(run.out.front(), '{');
    EXPECT_EQ(run.out.substr(run.out.size() - 2), "}\n");
}

// Four kinds of field are changed: a name, a value, a flag and a global setting. The exact
// comparison also proves that nothing else is reported.
TEST_F(PresetCommands, DiffNamesEveryDifferingFieldAndFailsOnAny) {
    const ParaTable factory = FactoryTable();
    ParaTable changed = factory;
    changed[3].ParaName = "Snare";
    changed[17].Value = 64;
    changed[5].Disabled = 1;
    // Global settings live in control 1's record, so this change, though made last, is printed
    // first, under control 1.
    GlobalSettingsOf(changed).Beat = 0;
    const std::string a = WriteTable("a.cus", factory);
    const std::string b = WriteTable("b.cus", changed);

    const CliRun run = RunCliWith({"diff", a, b});
    // Status 1 means that differences were found, and 0 that there were none, so a script can
    // branch on it without reading the output.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "control 1 (A|PAD1) Beat: 3 -> 0\n"
              "control 3 (A|PAD3) ParaName: \"A|PAD3\" -> \"Snare\"\n"
              "control 5 (A|PAD5) Disabled: 0 -> 1\n"
              "control 17 (Slider) Value: 7 -> 64\n");

    // A second file with the same content, so equality comes from the tables and not from the
    // path.
    const CliRun same = RunCliWith({"diff", a, WriteTable("a2.cus", factory)});
    EXPECT_EQ(same.status, 0);
    EXPECT_THAT(same.out, IsEmpty());
}

// Both files pass through the loader before they are compared, which is why a difference in bytes
// alone is not reported.
TEST_F(PresetCommands, DiffComparesWhatTheEditorLoads) {
    // A value the reader bounds to 127 equals a stored 127; the bytes differ, the tables do not.
    ParaTable table = FactoryTable();
    table[17].Value = 127;
    std::vector<uint8_t> bytes = EncodePresetFile(table);
    PutInt32(bytes, 17, kValueAt, 200);
    const CliRun run = RunCliWith({"diff", WriteTable("a.cus", table), Write("b.cus", bytes)});
    EXPECT_EQ(run.status, 0) << run.out;
}

// Each case damages a fresh copy of a good file and expects exactly the listed findings, so an
// extra or a missing line fails as well.
TEST_F(PresetCommands, CheckPassesAFileTheEditorWroteAndFailsOnEachFinding) {
    const std::vector<uint8_t> clean = EncodePresetFile(FactoryTable());
    const CliRun passed = RunCliWith({"check", Write("clean.cus", clean)});
    EXPECT_EQ(passed.status, 0);
    EXPECT_THAT(passed.out, IsEmpty());

    struct Case {
        std::string name;
        std::function<void(std::vector<uint8_t>&)> damage;
        // In the order they are printed, without the path that check puts before each.
        std::vector<std::string> findings;
    };
    // One stored value can give two findings: type 9 on a pad loads as 6, and 6 is still outside
    // the pad's 0..4. Findings follow the control number and not the order of the patches, so
    // control 1 comes before control 6.
    const std::vector<Case> cases = {
        {"value above",
         [](auto& b) { PutInt32(b, 17, kValueAt, 200); },
         {"control 17 (Slider) Value: 200 loads as 127"}},
        {"value below",
         [](auto& b) { PutInt32(b, 4, kValueAt, -3); },
         {"control 4 (A|PAD4) Value: -3 is outside 0..127"}},
        {"channel above and below",
         [](auto& b) {
             // The two ends differ: 20 is cut to 15 on loading, while -2 stays and leaves the
             // channel box empty.
             PutInt32(b, 18, kChannelAt, 20);
             PutInt32(b, 19, kChannelAt, -2);
         },
         {"control 18 (Knob1) Channel: 20 loads as 15",
          "control 19 (Knob2) Channel: -2 is outside 0..15; the channel box shows no selection"}},
        {"types outside the lists",
         [](auto& b) {
             PutInt32(b, 2, kDataTypeAt, 9);
             PutInt32(b, 17, kDataTypeAt, 5);
             PutInt32(b, 18, kDataTypeAt, 5);  // a knob's own sixth type: fine
             PutInt32(b, 21, kDataTypeAt, -1);
         },
         {"control 2 (A|PAD2) DataType: 9 loads as 6",
          "control 2 (A|PAD2) DataType: 6 is outside the control's types 0..4; selecting the "
          "control makes it 4",
          "control 17 (Slider) DataType: 5 is outside the control's types 0..4; selecting the "
          "control makes it 4",
          "control 21 (Knob4) DataType: -1 is outside the control's types 0..5; the type box "
          "shows no selection"}},
        {"flags and globals",
         [](auto& b) {
             PutInt32(b, 6, kControlModeAt, 2);
             PutInt32(b, 1, kKeyChannelAt, 16);
             PutInt32(b, 2, kKeyChannelAt, 99);  // record 2's globals are only stored
         },
         {"control 1 (A|PAD1) KeyChannel: 16 is outside 0..15; the KEY CHANNEL box shows no "
          "selection",
          "control 6 (A|PAD6) ControlMode: 2 is neither 0 nor 1"}},
        {"long name",
         [](auto& b) { b[2 * kPresetRecordSize + kParaNameAt] = 200; },
         {"control 3 (A|PAD3) ParaName: stored length 200 is cut to 80 bytes"}},
        {"short file",
         [](auto& b) { b.resize(5 * kPresetRecordSize + 10); },
         {"file: 5 whole records of 21; controls 6..21 keep what the editor held (zero on a "
          "fresh start)",
          "file: the last 10 bytes are not a whole record and are ignored"}},
        {"long file",
         [](auto& b) {
             // Two more records make 21 + 2 = 23. They are copied out first because a vector must
             // not insert a range of its own elements into itself.
             std::vector<uint8_t> extra(b.begin(), b.begin() + 2 * kPresetRecordSize);
             PutInt32(extra, 1, kValueAt, 999);  // beyond record 21: never read, never checked
             b.insert(b.end(), extra.begin(), extra.end());
         },
         {"file: 23 records; records 22..23 are ignored"}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = clean;
        // The short file keeps 5 * 216 + 10 = 1090 bytes: five whole records and ten bytes of a
        // sixth.
        c.damage(bytes);
        const std::string path = Write("damaged.cus", bytes);
        std::string expected;
        for (const std::string& finding : c.findings) expected += path + ": " + finding + "\n";
        const CliRun run = RunCliWith({"check", path});
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.out, expected) << c.name;
    }
}

// Status 1 stands for a file that cannot be used and 2 for a wrong command line; in both cases
// standard output stays empty.
TEST_F(PresetCommands, FileErrorsAndUsageErrorsGoToStandardError) {
    const std::string missing = folder_ / "missing.cus";
    for (const char* command : {"show", "check"}) {
        const CliRun run = RunCliWith({command, missing});
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_THAT(run.out, IsEmpty());
        EXPECT_EQ(run.err, "tavrix-q7-cli: " + missing + ": File not found\n") << command;
    }
    // The first file is readable, so the message must name the second one.
    const CliRun diff = RunCliWith({"diff", WriteTable("a.cus", FactoryTable()), missing});
    EXPECT_EQ(diff.status, 1);
    EXPECT_EQ(diff.err, "tavrix-q7-cli: " + missing + ": File not found\n");

    const CliRun usage = RunCliWith({"show"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_THAT(usage.out, IsEmpty());
    EXPECT_EQ(usage.err, "tavrix-q7-cli: FILE is required; see tavrix-q7-cli show --help\n");
}

// These need no preset file, so they run without the fixture.
TEST(CliProgram, HelpAndVersionGoToStandardOutput) {
    const CliRun help = RunCliWith({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("Usage: tavrix-q7-cli [OPTIONS] SUBCOMMAND"));
    EXPECT_THAT(help.err, IsEmpty());
    const CliRun version = RunCliWith({"--version"});
    EXPECT_EQ(version.status, 0);
    // std::regex: GoogleTest's own regular expressions on Windows know no bracket expressions.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("tavrix-q7-cli [0-9]+\\.[0-9]+\n")))
        << version.out;
}

}  // namespace
}  // namespace tavrix
