// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavrix {

// Raised when the value box holds text that is not a decimal integer (it can get there only
// by pasting). The message is "'<text>' is not a valid integer value".
class InvalidIntegerError : public std::invalid_argument {
  public:
    explicit InvalidIntegerError(const std::string& text);
};

// The value box's text as a control value: empty gives 0, otherwise a signed decimal integer
// (optional sign, digits only) that is bounded by ValueOnCommit. Throws InvalidIntegerError for
// anything else, including numbers beyond 32 bits.
int32_t ReadValueBox(std::string_view text);

// Key filter of the value box: digits and the control codes copy (3), backspace (8),
// return (13) and paste (22) pass; every other character is cancelled by setting it to 0.
void FilterValueBoxKey(char& key);

// The name box's UTF-8 text as a stored name: ANSI bytes, cut to the 80 a record holds.
std::string NameBoxToStored(std::string_view utf8Text);

}  // namespace tavrix
