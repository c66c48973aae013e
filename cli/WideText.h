// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <string>
#include <string_view>

namespace tavrix::cli {

// Windows' wide (UTF-16) text and the program's UTF-8, for the system's wide calls. What does
// not convert (a lone surrogate, a malformed sequence) becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);
std::wstring WideFromUtf8(std::string_view utf8);

}  // namespace tavrix::cli
