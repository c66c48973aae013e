// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <string>
#include <vector>

namespace tavrix::cli {

// The program's arguments after its name, in UTF-8 as every path and text in the program is.
// On Windows they are read from the wide command line: argv holds them in the ANSI code page,
// where a file in "C:\users\Jörg" is not found and any character outside it becomes '?'.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace tavrix::cli
