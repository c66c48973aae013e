// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <string>
#include <string_view>

namespace tavrix::cli {

// Text from a file, a port name or the command line, made safe to print on a terminal: the C0
// controls (ESC, BEL, CR, newline, ...), DEL and bytes that are not UTF-8 become "\xHH", the C1
// controls U+0080..U+009F "\u0080"..."\u009f", so that a name cannot retitle, clear or move
// the user's terminal. Everything else is kept, backslashes too.
std::string TerminalText(std::string_view utf8);

}  // namespace tavrix::cli
