// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/JsonText.h"

#include <cstdio>

namespace tavrix::cli {
namespace {

constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kC1Lead = 0xC2;  // UTF-8 of U+0080..U+00BF

std::string Escaped(unsigned point) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", point);
    return escaped;
}

// The C1 control U+0080..U+009F that starts text[i] in UTF-8, if one does.
bool IsC1At(std::string_view text, std::size_t i) {
    if (static_cast<unsigned char>(text[i]) != kC1Lead || i + 1 >= text.size()) return false;
    const auto next = static_cast<unsigned char>(text[i + 1]);
    return next >= 0x80 && next <= 0x9F;
}

}  // namespace

std::string JsonString(std::string_view utf8) {
    std::string json = "\"";
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        // Where char is signed, bytes from 0x80 up are negative and would pass the test below
        // 0x20, so multi-byte UTF-8 would be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"') {
            json += "\\\"";
        } else if (c == '\\') {
            json += "\\\\";
        } else if (c == '\n') {
            json += "\\n";
        } else if (c == '\t') {
            json += "\\t";
        } else if (byte < 0x20 || byte == kDelete) {
            json += Escaped(byte);
        } else if (IsC1At(utf8, i)) {
            json += Escaped(static_cast<unsigned char>(utf8[++i]));
        } else {
            json += c;
        }
    }
    return json + "\"";
}

}  // namespace tavrix::cli
