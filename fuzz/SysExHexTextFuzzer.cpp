// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// The SysEx hex text, both ways. Properties: any text gives one byte fewer than it holds
// complete pairs (blanks left out); the text of any bytes is three upper-case characters a
// byte and reads back to the same bytes once one more pair follows it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "midi/SysExHexText.h"

using namespace tavrix;

namespace {

bool IsUpperHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

void CheckTextOfBytes(std::span<const uint8_t> bytes) {
    const std::string text = midi::StreamToHexText(bytes);
    fuzz::Check(text.size() == 3 * bytes.size(), "three characters a byte");
    for (std::size_t i = 0; i < text.size(); i += 3) {
        fuzz::Check(IsUpperHexDigit(text[i]) && IsUpperHexDigit(text[i + 1]) && text[i + 2] == ' ',
                    "two upper-case digits and a blank");
    }
    std::vector<uint8_t> back;
    midi::HexTextToStream(text + "00", back);
    fuzz::Check(std::equal(back.begin(), back.end(), bytes.begin(), bytes.end()),
                "the text of bytes reads back to them");
}

void CheckBytesOfText(std::string_view text) {
    std::vector<uint8_t> bytes{0x55};
    midi::HexTextToStream(text, bytes);
    const auto kept = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return c != ' '; }));
    fuzz::Check(bytes.size() == std::max<std::size_t>(kept / 2, 1) - 1,
                "one byte fewer than the complete pairs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    CheckTextOfBytes(std::span(data, size));
    CheckBytesOfText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
