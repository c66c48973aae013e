// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/TerminalText.h"

#include <cstdint>
#include <cstdio>

namespace tavrix::cli {
namespace {

constexpr unsigned char kDeleteByte = 0x7F;

// The byte must be at most 0xFF: ESC becomes "\x1b", four characters and the terminator, within
// the buffer.
std::string HexByte(unsigned byte) {
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02x", byte);
    return text;
}

// Four hex digits make six characters and a terminator, which fits; the caller passes only points
// below 0xA0.
std::string CodePoint(unsigned point) {
    char text[8];
    std::snprintf(text, sizeof text, "\\u%04x", point);
    return text;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at text[0] (shortest form, no surrogates, at
// most U+10FFFF), 0 when there is none.
std::size_t SequenceLength(std::string_view text) {
    // The text must not be empty; the loop in TerminalText ensures that.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    uint32_t point = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, so they are refused here and the overlong
    // test below needs to look at three and four bytes only.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed, and nothing is read past the
    // end.
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!IsContinuation(byte)) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        point = (point << 6) | (byte & 0x3Fu);
    }
    const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    // The lead 0xF4 can still reach beyond U+10FFFF, so the upper bound needs its own test.
    if (overlong || surrogate || point > 0x10FFFF) return 0;
    return length;
}

// The code point of a two-byte sequence.
unsigned TwoBytePoint(std::string_view text) {
    // C2 9B gives 0x80 | 0x1B = 0x9B. The caller must have checked the sequence first.
    return ((static_cast<unsigned char>(text[0]) & 0x1Fu) << 6) |
           (static_cast<unsigned char>(text[1]) & 0x3Fu);
}

}  // namespace

// Every branch removes at least one byte, so the loop ends on malformed input too.
std::string TerminalText(std::string_view utf8) {
    std::string shown;
    shown.reserve(utf8.size());
    while (!utf8.empty()) {
        const auto byte = static_cast<unsigned char>(utf8[0]);
        if (byte < 0x20 || byte == kDeleteByte) {
            shown += HexByte(byte);
            utf8.remove_prefix(1);
            continue;
        }
        if (byte < 0x80) {
            shown += utf8[0];
            utf8.remove_prefix(1);
            continue;
        }
        const std::size_t length = SequenceLength(utf8);
        if (length == 0) {
            shown += HexByte(byte);
            // Only the first byte goes, and the next is examined afresh: E2 followed by "A" gives
            // "\xe2A", so a malformed lead swallows no readable character.
            utf8.remove_prefix(1);
        } else if (length == 2 && TwoBytePoint(utf8) < 0xA0) {
            // C1 controls are well-formed UTF-8 and would pass the check above, so they are caught
            // by their code point. U+00A0 and up are kept.
            shown += CodePoint(TwoBytePoint(utf8));
            utf8.remove_prefix(2);
        } else {
            shown.append(utf8.substr(0, length));
            utf8.remove_prefix(length);
        }
    }
    return shown;
}

}  // namespace tavrix::cli
