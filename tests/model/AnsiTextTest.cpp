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

}  // namespace
}  // namespace tavrix
