// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/SysExHexText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrix::midi {
namespace {

using Bytes = std::vector<uint8_t>;

// The blank follows the last byte too, so n bytes make 3n characters and the text ends in a blank.
// An empty stream gives an empty text.
TEST(StreamToHexText, WritesTwoUpperCaseDigitsAndABlankPerByte) {
    EXPECT_EQ(StreamToHexText(Bytes{0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7}), "F0 7E 00 06 01 F7 ");
    EXPECT_EQ(StreamToHexText(Bytes{0xab, 0x0c}), "AB 0C ");
    EXPECT_EQ(StreamToHexText(Bytes{}), "");
}

struct HexCase {
    std::string text;
    Bytes bytes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HexCase. Without it a failing parameter would not be shown as its text.
void PrintTo(const HexCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class HexTextToStreamCases : public testing::TestWithParam<HexCase> {};

TEST_P(HexTextToStreamCases, DropsTheLastPair) {
    // Eleven bytes, more than any case expects, so bytes left over from before the call would make
    // the comparison fail.
    Bytes stream{0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55};
    HexTextToStream(GetParam().text, stream);
    EXPECT_EQ(stream, GetParam().bytes) << "text \"" << GetParam().text << "\"";
}

// Blanks go first, the rest is paired from the left, then the last whole pair and any odd digit
// are dropped. "F07E0" pairs to F0 and 7E with a 0 over, which leaves F0. In "G1 23 45" the G
// counts as 0, giving 01 23. The tab shifts the pairing to 0F 07 E0 with a 1 over, which leaves 0F
// 07.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexTextToStreamCases,
    testing::Values(HexCase{"F0 7E 00 06 01 F7 00 00 00 00",
                            {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7, 0, 0, 0}},
                    HexCase{"f0 7e 01", {0xF0, 0x7E}}, HexCase{"F07E01", {0xF0, 0x7E}},
                    HexCase{"F07E0", {0xF0}}, HexCase{"G1 23 45", {0x01, 0x23}}, HexCase{"F0", {}},
                    HexCase{" ", {}}, HexCase{"", {}},
                    // Tabs stay and count as 0, like every character that is no hexadecimal digit.
                    HexCase{"\tF0 7E 01", {0x0F, 0x07}}, HexCase{"  F 0 7 E 0 1  ", {0xF0, 0x7E}}));

TEST(SysExHexText, ReadingBackLosesTheLastByte) {
    const Bytes original{0xF0, 0x7E, 0x00, 0x06, 0x02, 0xF7};
    Bytes back;
    HexTextToStream(StreamToHexText(original), back);
    EXPECT_EQ(back, Bytes(original.begin(), original.end() - 1));
}

}  // namespace
}  // namespace tavrix::midi
