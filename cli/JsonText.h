// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <string>
#include <string_view>

namespace tavrix::cli {

// A JSON string literal for UTF-8 text, quotes included: quote, backslash and the control
// characters escaped (C0, DEL and the C1 controls U+0080..U+009F, which a terminal showing the
// JSON would act on), everything else as it is.
std::string JsonString(std::string_view utf8);

}  // namespace tavrix::cli
