// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <ostream>

namespace tavrix::cli {

// The program's standard output and error for UTF-8 text. A Windows console shows bytes in its
// own code page ("Fader Ã?" for "Fader Ö"): there the text goes to it as UTF-16; to a pipe or a
// file it goes as the UTF-8 bytes it is, as on every other system. Flushed at the latest when
// the program ends.
std::ostream& ConsoleOutput();
std::ostream& ConsoleError();

}  // namespace tavrix::cli
