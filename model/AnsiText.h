// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <string>
#include <string_view>

namespace tavrix {

// Names are stored in the ANSI code page of the Western systems the preset files come from,
// Windows-1252: one byte a character. Characters it cannot hold become '?'.
std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);

// Whether text is well-formed UTF-8: no stray or missing continuation byte, no overlong form,
// no surrogate, nothing above U+10FFFF.
bool IsUtf8(std::string_view text);

// Text that may come from a Windows program, which writes in its ANSI code page: UTF-8 text as
// it is, anything else read as Windows-1252. Text that is both (plain ASCII) is the same in
// either.
std::string Utf8OrAnsiToUtf8(std::string_view text);

}  // namespace tavrix
