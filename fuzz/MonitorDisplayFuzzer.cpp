// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// The monitor's display rule on any base index and message. Properties: decimal texts read
// back as the bytes without leading zeros, hexadecimal ones are two upper-case digits that
// read back as the bytes, any other index shows nothing.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "device/MonitorDisplay.h"
#include "fuzz/FuzzCheck.h"

using namespace tavrix;

namespace {

bool ReadsBackAs(const std::string& text, int base, uint8_t value) {
    unsigned parsed = 256;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, base);
    return error == std::errc{} && end == text.data() + text.size() && parsed == value;
}

bool IsDecimalText(const std::string& text, uint8_t value) {
    return ReadsBackAs(text, 10, value) && (text.size() == 1 || text.front() != '0');
}

bool IsHexText(const std::string& text, uint8_t value) {
    return text.size() == 2 && ReadsBackAs(text, 16, value) &&
           std::none_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'f'; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto base = input.ConsumeIntegral<int32_t>();
    const MidiShortMessage message{input.ConsumeIntegral<uint8_t>(),
                                   input.ConsumeIntegral<uint8_t>(),
                                   input.ConsumeIntegral<uint8_t>()};
    const std::optional<MonitorTexts> texts = MonitorDisplay(base, message);
    if (base != kMonitorBaseDecimal && base != kMonitorBaseHex) {
        fuzz::Check(!texts, "no entry selected shows nothing");
        return 0;
    }
    fuzz::Check(texts.has_value(), "both bases show the message");
    const auto shows = base == kMonitorBaseDecimal ? IsDecimalText : IsHexText;
    fuzz::Check(shows(texts->Status, message.Status) && shows(texts->Data1, message.Data1) &&
                    shows(texts->Data2, message.Data2),
                "each value in its base");
    return 0;
}
