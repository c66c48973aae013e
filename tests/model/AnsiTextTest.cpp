// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "model/AnsiText.h"

#include <gtest/gtest.h>

namespace tavrix {
namespace {

struct AnsiCase {
    const char* utf8;
    const char* ansi;
};

TEST(AnsiText, ConvertsBetweenUtf8AndWindows1252) {
    const AnsiCase cases[] = {
        {"Kick 1|A", "Kick 1|A"},          // ASCII stays as it is
        {"Caf\xC3\xA9", "Caf\xE9"},        // Latin-1 range
        {"\xE2\x82\xAC\x35", "\x80\x35"},  // euro sign lives at 0x80 ("\x35" is '5')
        {"\xC5\xA0", "\x8A"},              // S with caron, 0x8A
        {"\xE2\x80\x94", "\x97"},          // em dash
    };
    for (const AnsiCase& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi);
        EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8);
    }
}

TEST(AnsiText, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToAnsi("\xE9\xBC\x93 drum"), "? drum");  // CJK
    EXPECT_EQ(Utf8ToAnsi("\xF0\x9F\xA5\x81"), "?");        // emoji, four bytes
    EXPECT_EQ(Utf8ToAnsi("\xFF\x61"), "?a");               // malformed UTF-8 ("\x61" is 'a')
    EXPECT_EQ(Utf8ToAnsi("\xC3"), "?");                    // cut short
}

TEST(AnsiText, UndefinedBytesSurviveARoundTrip) {
    const std::string ansi = "\x81\x8D\x8F\x90\x9D";
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(ansi)), ansi);
}

TEST(AnsiText, TellsWellFormedUtf8FromOtherBytes) {
    const struct {
        const char* text;
        bool utf8;
    } cases[] = {
        {"C:\\live set.cus", true},
        {"C:\\J\xC3\xB6rg", true},                // o with diaeresis, two bytes
        {"\xE2\x82\xAC \xF0\x9F\xA5\x81", true},  // three and four bytes
        {"C:\\J\xF6rg", false},                   // the same name in Windows-1252
        {"\xC3", false},                          // cut short
        {"\xC3\x28", false},                      // a lead byte without its continuation
        {"\xC0\xAF", false},                      // overlong '/'
        {"\xE0\x80\xAF", false},                  // overlong '/' in three bytes
        {"\xED\xA0\x80", false},                  // a surrogate
        {"\xF4\x90\x80\x80", false},              // above U+10FFFF
        {"\x80", false},                          // a stray continuation byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsUtf8(c.text), c.utf8) << c.text;
    }
}

TEST(AnsiText, TextFromAWindowsProgramIsReadAsUtf8OrElseAsWindows1252) {
    EXPECT_EQ(Utf8OrAnsiToUtf8("C:\\J\xC3\xB6rg\\live set.cus"), "C:\\J\xC3\xB6rg\\live set.cus");
    EXPECT_EQ(Utf8OrAnsiToUtf8("C:\\J\xF6rg\\live set.cus"), "C:\\J\xC3\xB6rg\\live set.cus");
    EXPECT_EQ(Utf8OrAnsiToUtf8("\x80 5"), "\xE2\x82\xAC 5");
}

}  // namespace
}  // namespace tavrix
