// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/SysExHexText.h"

#include <algorithm>
#include <cctype>

namespace tavrix::midi {

namespace {

// Position of c in "123456789ABCDEF", counted from 1; 0 for '0' and for every character that
// is no hexadecimal digit.
uint8_t DigitValue(char c) {
    constexpr std::string_view kDigits = "123456789ABCDEF";
    const std::size_t pos = kDigits.find(c);
    return pos == std::string_view::npos ? 0 : static_cast<uint8_t>(pos + 1);
}

}  // namespace

std::string StreamToHexText(std::span<const uint8_t> Stream) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(Stream.size() * 3);
    for (const uint8_t b : Stream) {
        text += kHex[b >> 4];
        text += kHex[b & 0x0F];
        text += ' ';
    }
    return text;
}

void HexTextToStream(std::string_view Text, std::vector<uint8_t>& Stream) {
    std::string digits;
    digits.reserve(Text.size());
    for (const char c : Text) {
        if (c != ' ') digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // One byte fewer than the complete pairs: the last pair is never converted. Kept on
    // purpose although it looks like an off-by-one: every text the editor builds carries a
    // spare pair for it, so that the stream is the SysEx message followed by three zero bytes.
    // The device has always received that long message on Windows, where it goes out as it is;
    // on ALSA and JACK only its F0..F7 message goes out (MidiOutputPort::SendLong).
    const std::size_t pairs = digits.size() / 2;
    const std::size_t count = pairs > 0 ? pairs - 1 : 0;
    Stream.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        Stream[i] =
            static_cast<uint8_t>(16 * DigitValue(digits[2 * i]) + DigitValue(digits[2 * i + 1]));
    }
}

}  // namespace tavrix::midi
