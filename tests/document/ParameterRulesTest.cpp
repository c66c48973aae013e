// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "document/ParameterRules.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrix {
namespace {

// Checks three text rules by calling each free function directly with literal inputs: turning
// value text into a number, filtering one typed character in place, and converting a UTF-8 name to
// single-byte storage. The tests share no state and can run in any order.
TEST(ReadValueBoxTest, ConvertsAndBoundsFromAboveOnly) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // The bound is 127, so "128" and "200" both give 127 while "-999" comes back unchanged. Empty
    // text counts as 0 and is no error.
    for (const Case& c :
         {Case{"", 0}, Case{"7", 7}, Case{"0", 0}, Case{"127", 127}, Case{"128", 127},
          Case{"200", 127}, Case{"-5", -5}, Case{"-999", -999}, Case{"+12", 12}, Case{"007", 7}}) {
        EXPECT_EQ(ReadValueBox(c.text), c.value) << "text '" << c.text << "'";
    }
}

TEST(ReadValueBoxTest, RefusesWhatIsNoDecimalInteger) {
    // The last entry is all digits but too large for int32_t: it is refused, not lowered to 127 as
    // "200" is.
    for (const char* text :
         {"abc", "1a", " 5", "5 ", "-", "+", "+-5", "--5", "0x10", "1.5", "99999999999"}) {
        try {
            ReadValueBox(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const InvalidIntegerError& error) {
            EXPECT_EQ(error.what(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(FilterValueBoxKeyTest, PassesDigitsAndFourControlCodes) {
    for (const char key : {'0', '5', '9', '\x03', '\b', '\r', '\x16'}) {
        char filtered = key;
        FilterValueBoxKey(filtered);
        EXPECT_EQ(filtered, key) << "code " << int(key);
    }
    // A refused key becomes 0. Signs are refused here although ReadValueBox accepts "-5" and
    // "+12".
    for (const char key : {'a', 'Z', '-', '+', ' ', '.', '\x01', '\x18', '\x1a', '\t', '\x1b'}) {
        char filtered = key;
        FilterValueBoxKey(filtered);
        EXPECT_EQ(filtered, 0) << "code " << int(key);
    }
}

TEST(NameBoxToStoredTest, StoresAnsiBytesCutToEighty) {
    EXPECT_EQ(NameBoxToStored("Kick"), "Kick");
    EXPECT_EQ(NameBoxToStored(std::string(100, 'n')), std::string(80, 'n'));
    EXPECT_EQ(NameBoxToStored("Caf\xc3\xa9"), "Caf\xe9");
    // 79 ASCII characters and a Euro sign: the sign is one stored byte, so all 80 fit.
    EXPECT_EQ(NameBoxToStored(std::string(79, 'x') + "\xe2\x82\xac"),
              std::string(79, 'x') + "\x80");
    // The cut falls within the 90 letters, so the sign is dropped.
    EXPECT_EQ(NameBoxToStored(std::string(90, 'x') + "\xe2\x82\xac").size(), 80u);
}

}  // namespace
}  // namespace tavrix
