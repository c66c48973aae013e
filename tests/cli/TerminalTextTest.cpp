// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/TerminalText.h"

#include "cli/JsonText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/AnsiText.h"
#include "model/ResetPara.h"
#include "presets/PresetRecord.h"
#include "tests/cli/CliRun.h"
#include "tests/presets/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace tavrix {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Checks that text from presets and paths cannot drive the terminal it is printed on. The first
// two tests feed strings straight to the text and JSON escapers. The later ones run whole commands
// on preset files with escape sequences in names or paths, and a shared helper scans both output
// streams for control characters. The last test fixes the JSON form of diff, where the same
// escaping applies to names.
TEST(TerminalText, EscapesWhatATerminalWouldActOnAndKeepsTheRest) {
    struct Case {
        std::string_view text;
        std::string_view shown;
    };
    const Case cases[] = {
        {"Kick 1", "Kick 1"},
        {"C:\\presets\\a.cus", "C:\\presets\\a.cus"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},  // retitles the terminal
        {"\x1b[2J", "\\x1b[2J"},                     // clears it
        {"a\nb\rc\td", "a\\x0ab\\x0dc\\x09d"},
        {"del\x7f", "del\\x7f"},
        {"\xC2\x9B"
         "2J",
         "\\u009b2J"},  // C1 CSI in UTF-8
        {"\xC2\x85", "\\u0085"},
        {"\x9B"
         "2J",
         "\\x9b2J"},  // a lone 8-bit CSI is no UTF-8
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB9",
         "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB9"},
        {"\xC2\xA0nbsp", "\xC2\xA0nbsp"},
        {"\xE2\x82", "\\xe2\\x82"},                    // cut short
        {"\xC0\xAF", "\\xc0\\xaf"},                    // overlong
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},           // a surrogate
        {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // above U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(cli::TerminalText(c.text), c.shown) << c.shown;
}

// JSON has its own escapes, so the result still parses back to the same text. A terminal would
// also act on 7F and U+009B, so they are escaped although JSON allows them as they are.
TEST(TerminalText, JsonEscapesTheControlsATerminalWouldActOn) {
    struct Case {
        std::string_view text;
        std::string_view json;
    };
    const Case cases[] = {
        {"Kick", "\"Kick\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"\x1b[2J\n\t", "\"\\u001b[2J\\n\\t\""},
        {"del\x7f", "\"del\\u007f\""},
        {"\xC2\x9B"
         "2J",
         "\"\\u009b2J\""},
        {"\xC2\xA0\xE2\x82\xAC", "\"\xC2\xA0\xE2\x82\xAC\""},
    };
    for (const Case& c : cases) EXPECT_EQ(cli::JsonString(c.text), c.json) << c.json;
}

// No output holds a control character but its line ends.
void ExpectNoControlCharacter(const testing::CliRun& run) {
    for (const char c : run.out + run.err) {
        // The cast matters where char is signed: the bytes of UTF-8 text would be negative there,
        // count as below 0x20 and fail the test.
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n')
            << "control character " << static_cast<int>(c);
    }
}

// A preset's names reach the terminal only escaped; JSON keeps its own escapes.
TEST(TerminalText, TheTextViewsOfAHostilePresetPrintNoControlCharacter) {
    testing::TemporaryFolder folder;
    ParaTable table;
    ResetParaTable(table);
    table[1].ParaName = "\x1b]0;owned\x07";
    table[2].ParaName = "\x1b[2J\x9b";  // Windows-1252 0x9B is a printable sign
    const std::string path = folder / "hostile.cus";
    testing::WriteBytes(path, EncodePresetFile(table));

    const auto show = testing::RunCliWith({"show", path});
    EXPECT_EQ(show.status, 0) << show.err;
    EXPECT_THAT(show.out, HasSubstr("\\x1b]0;owned\\x07"));
    // The name must be converted to UTF-8 before it is escaped. Escaped first, the lone byte 9B
    // would appear as \x9b instead of the sign it stands for.
    EXPECT_THAT(show.out, HasSubstr("\\x1b[2J" + AnsiToUtf8("\x9b")));
    const auto json = testing::RunCliWith({"show", path, "--json"});
    EXPECT_THAT(json.out, HasSubstr("\"\\u001b]0;owned\\u0007\""));
    for (const auto* run : {&show, &json}) ExpectNoControlCharacter(*run);
}

// A Windows file name cannot hold control characters.
#ifndef _WIN32
// The path the user gave is printed back escaped as well.
TEST(TerminalText, APathWithControlCharactersIsPrintedEscaped) {
    testing::TemporaryFolder folder;
    ParaTable table;
    ResetParaTable(table);
    // check prints the path only in front of a finding, so the file needs one for the path to
    // appear.
    table[17].Value = 200;
    const std::string path = folder / "a\x1b[2J.cus";
    testing::WriteBytes(path, EncodePresetFile(table));
    const auto check = testing::RunCliWith({"check", path});
    EXPECT_EQ(check.status, 1);
    EXPECT_THAT(check.out, HasSubstr("a\\x1b[2J.cus: control 17 (Slider) Value: 200"));
    // The added character makes a name that was not written, which brings the path into an error
    // message as well.
    const auto missing = testing::RunCliWith({"show", path + "\x07"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.err, HasSubstr("a\\x1b[2J.cus\\x07: File not found"));
    for (const auto* run : {&check, &missing}) ExpectNoControlCharacter(*run);
}
#endif

TEST(TerminalText, DiffJsonNamesEachDifferenceForScripts) {
    testing::TemporaryFolder folder;
    ParaTable a;
    ResetParaTable(a);
    ParaTable b = a;
    b[1].ParaName = "Kick\x1b";
    b[17].Value = 64;
    const std::string first = folder / "a.cus";
    const std::string second = folder / "b.cus";
    testing::WriteBytes(first, EncodePresetFile(a));
    testing::WriteBytes(second, EncodePresetFile(b));
    const auto diff = testing::RunCliWith({"diff", first, second, "--json"});
    EXPECT_EQ(diff.status, 1);
    // Names are quoted strings and numbers stand bare, so a script gets each value in its own
    // type. The control's name is its default one, not the altered one.
    EXPECT_EQ(diff.out,
              "{\"differences\": [\n"
              "  {\"control\": 1, \"name\": \"A|PAD1\", \"field\": \"ParaName\", \"first\": "
              "\"A|PAD1\", \"second\": \"Kick\\u001b\"},\n"
              "  {\"control\": 17, \"name\": \"Slider\", \"field\": \"Value\", \"first\": 7, "
              "\"second\": 64}\n"
              "]}\n");
    // Without differences the list closes on the same line, and the exit status is that of the
    // text form.
    const auto same = testing::RunCliWith({"diff", first, first, "--json"});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "{\"differences\": []}\n");
}

}  // namespace
}  // namespace tavrix
