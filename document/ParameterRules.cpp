// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "document/ParameterRules.h"

#include <charconv>

#include "model/AnsiText.h"
#include "model/ControlBounds.h"
#include "model/TParaRecord.h"

namespace tavrix {

// Turns what the user typed into the window's boxes into values a record can hold. The key filter
// works one character at a time and lets paste through, so the value box's text is still parsed as
// a whole. The functions share no state.
InvalidIntegerError::InvalidIntegerError(const std::string& text)
    : std::invalid_argument("'" + text + "' is not a valid integer value") {}

int32_t ReadValueBox(std::string_view text) {
    if (text.empty()) return 0;
    std::string_view digits = text;
    // from_chars takes a leading minus but no plus sign.
    if (digits.front() == '+') digits.remove_prefix(1);
    // A lone "+" leaves nothing to parse. "+-5" is refused here because from_chars would read the
    // remaining "-5" as a number.
    if (digits.empty() || (text.front() == '+' && digits.front() == '-')) {
        throw InvalidIntegerError(std::string(text));
    }
    int32_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // from_chars stops at the first character it can't use: "12a" gives 12 without an error, and
    // only stop != end reveals the rest.
    if (error != std::errc{} || stop != end) throw InvalidIntegerError(std::string(text));
    return ValueOnCommit(value);
}

void FilterValueBoxKey(char& key) {
    constexpr char kCopy = 3, kBackspace = 8, kReturn = 13, kPaste = 22;
    const bool passes = (key >= '0' && key <= '9') || key == kCopy || key == kBackspace ||
                        key == kReturn || key == kPaste;
    if (!passes) key = 0;
}

std::string NameBoxToStored(std::string_view utf8Text) {
    std::string stored = Utf8ToAnsi(utf8Text);
    if (stored.size() > kMaxNameLength) stored.resize(kMaxNameLength);
    return stored;
}

}  // namespace tavrix
